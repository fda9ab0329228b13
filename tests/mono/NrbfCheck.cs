// Cross-check of learner files with the platform's own object serialiser.
// Compiled as Marvindo2.exe so that the library name in its streams is
// "Marvindo2, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
//
//   mono Marvindo2.exe read FILE              prints the record as flat JSON (ASCII only)
//   mono Marvindo2.exe write JSONFILE OUTFILE writes the record given as flat JSON
//   mono Marvindo2.exe golden JSONFILE OUTFILE like write, but every text is its own
//       instance (its own string record) except the members listed together in the
//       JSON's "_same_instance" groups, which share one (later ones refer back)
//   mono Marvindo2.exe variant NAME JSONFILE OUTFILE writes the record in a form
//       the serialiser itself does not choose but its reader accepts or refuses
//       (see Variants.Names); the stream is assembled here byte by byte
//
// read refuses (exit 1) a stream that leaves a member holding a value of another
// type than the member's: the serialiser stores such values without a check.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

// The fields are only ever set by the serialiser or through reflection.
#pragma warning disable 649
[Serializable]
class FunctionsClass
{
    [Serializable]
    public class PlayerData
    {
        public string matricula;
        public string email;
        public int planetas_visitados;
        public bool m1_p1, m1_p2, m1_p3, m1_p4, m1_p5;
        public bool m2_p1, m2_p2, m2_p3, m2_p4, m2_p5;
        public bool m3_p1, m3_p2, m3_p3, m3_p4, m3_p5, m3_p6;
        public bool m4_p1, m4_p2, m4_p3, m4_p4, m4_p5;
        public int localidade;
        public bool ww_selo1, ww_selo2, ww_selo3, ww_selo4;
        public string my_photo;
        public int ultima_rotacao;
        public string PlayerCards_Array;
        public int games_feitas, games_total;
        public int games_tempoA, games_tempoB, games_tempoC, games_tempoD;
        public int games_tempoE, games_tempoF, games_tempoG, games_tempoH;
        public int games_pontosA, games_pontosB, games_pontosC, games_pontosD;
        public int games_pontosE, games_pontosF, games_pontosG, games_pontosH;
        public int ar_feitas, ar_total;
        public int ar_tempoA, ar_tempoB, ar_tempoC;
        public int cp_feitas, cp_total;
        public int cp_tempoA, cp_tempoB, cp_tempoC, cp_tempoD, cp_tempoE, cp_tempoF, cp_tempoG;
        public int cp_tempoH, cp_tempoI, cp_tempoJ, cp_tempoK, cp_tempoL, cp_tempoM, cp_tempoN;
        public int cp_tempoO, cp_tempoP, cp_tempoQ, cp_tempoR, cp_tempoS, cp_tempoT, cp_tempoU;
        public int cp_pontosA, cp_pontosB, cp_pontosC, cp_pontosD, cp_pontosE, cp_pontosF, cp_pontosG;
        public int cp_pontosH, cp_pontosI, cp_pontosJ, cp_pontosK, cp_pontosL, cp_pontosM, cp_pontosN;
        public int cp_pontosO, cp_pontosP, cp_pontosQ, cp_pontosR, cp_pontosS, cp_pontosT, cp_pontosU;
    }
}
#pragma warning restore 649

static class NrbfCheck
{
    static int Main(string[] args)
    {
        try
        {
            if (args.Length == 2 && args[0] == "read")
            {
                Console.Out.Write(Read(args[1]));
                return 0;
            }
            if (args.Length == 3 && (args[0] == "write" || args[0] == "golden"))
            {
                Write(args[1], args[2], args[0] == "golden");
                return 0;
            }
            if ((args.Length == 2 || args.Length == 3) && args[0] == "time")
            {
                Time(args[1], args.Length == 3 ? int.Parse(args[2], CultureInfo.InvariantCulture) : 20000);
                return 0;
            }
            if (args.Length == 4 && args[0] == "variant")
            {
                Variants.Write(args[1], ReadState(args[2]), args[3]);
                return 0;
            }
            Console.Error.WriteLine("usage: Marvindo2.exe read FILE | write JSONFILE OUTFILE | golden JSONFILE OUTFILE | variant NAME JSONFILE OUTFILE | time FILE [RUNS]");
            return 2;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine(e.ToString());
            return 1;
        }
    }

    // In-memory figures of the platform's formatter on one learner file, for comparison
    // with our own codec: the median of five rounds, in microseconds per call.
    static void Time(string path, int runs)
    {
        byte[] bytes = File.ReadAllBytes(path);
        BinaryFormatter formatter = new BinaryFormatter();
        object graph = formatter.Deserialize(new MemoryStream(bytes));
        MemoryStream output = new MemoryStream(bytes.Length * 2);
        double[] encode = new double[5], parse = new double[5];
        for (int round = -1; round < 5; ++round)  // round -1 warms up
        {
            Stopwatch watch = Stopwatch.StartNew();
            for (int k = 0; k < runs; ++k)
            {
                output.SetLength(0);
                formatter.Serialize(output, graph);
            }
            double e = watch.Elapsed.TotalMilliseconds * 1000.0 / runs;
            watch.Restart();
            for (int k = 0; k < runs; ++k)
                formatter.Deserialize(new MemoryStream(bytes, false));
            double p = watch.Elapsed.TotalMilliseconds * 1000.0 / runs;
            if (round >= 0) { encode[round] = e; parse[round] = p; }
        }
        Array.Sort(encode);
        Array.Sort(parse);
        Console.Out.WriteLine(string.Format(CultureInfo.InvariantCulture,
            "mono BinaryFormatter, {0} bytes: encode {1:F2} us, parse {2:F2} us (median of 5 x {3})",
            bytes.Length, encode[2], parse[2], runs));
    }

    // The record's fields in declaration order.
    internal static FieldInfo[] Fields()
    {
        FieldInfo[] fields = typeof(FunctionsClass.PlayerData).GetFields(BindingFlags.Public | BindingFlags.Instance);
        Array.Sort(fields, (a, b) => a.MetadataToken.CompareTo(b.MetadataToken));
        return fields;
    }

    static string Read(string path)
    {
        object graph;
        using (FileStream stream = File.OpenRead(path))
        {
            graph = new BinaryFormatter().Deserialize(stream);
        }
        FunctionsClass.PlayerData data = (FunctionsClass.PlayerData)graph;
        StringBuilder json = new StringBuilder("{\n");
        FieldInfo[] fields = Fields();
        for (int i = 0; i < fields.Length; ++i)
        {
            object value = fields[i].GetValue(data);
            if (value != null && value.GetType() != fields[i].FieldType)
                throw new InvalidDataException("member " + fields[i].Name + " of type " + fields[i].FieldType.Name + " holds a " + value.GetType().Name);
            json.Append("  ");
            AppendString(json, fields[i].Name);
            json.Append(": ");
            if (value == null)
                json.Append("null");
            else if (value is string)
                AppendString(json, (string)value);
            else if (value is bool)
                json.Append((bool)value ? "true" : "false");
            else
                json.Append(((int)value).ToString(CultureInfo.InvariantCulture));
            json.Append(i + 1 < fields.Length ? ",\n" : "\n");
        }
        json.Append("}\n");
        return json.ToString();
    }

    internal static Dictionary<string, object> ReadState(string jsonPath)
    {
        return new JsonReader(File.ReadAllText(jsonPath, new UTF8Encoding(false, true))).ReadFlatObject();
    }

    // A text instance of its own. The public ways of making an empty text all give
    // the one shared empty string, so the empty one is allocated directly.
    static string OwnInstance(string text)
    {
        if (text.Length > 0)
            return new string(text.ToCharArray());
        MethodInfo allocate = typeof(string).GetMethod("FastAllocateString", BindingFlags.NonPublic | BindingFlags.Static);
        return (string)allocate.Invoke(null, new object[] { 0 });
    }

    static void Write(string jsonPath, string outPath, bool ownInstances)
    {
        Dictionary<string, object> values = ReadState(jsonPath);
        // Members listed together share the instance of the first of them.
        Dictionary<string, string> sharedWith = new Dictionary<string, string>();
        object groups;
        if (values.TryGetValue("_same_instance", out groups))
        {
            values.Remove("_same_instance");
            foreach (object group in (List<object>)groups)
            {
                List<object> names = (List<object>)group;
                foreach (object name in names)
                    sharedWith[(string)name] = (string)names[0];
            }
        }
        FunctionsClass.PlayerData data = new FunctionsClass.PlayerData();
        FieldInfo[] fields = Fields();
        foreach (FieldInfo field in fields)
        {
            object value;
            if (!values.TryGetValue(field.Name, out value))
                throw new InvalidDataException("missing member " + field.Name);
            if (field.FieldType == typeof(string))
            {
                if (value != null && !(value is string))
                    throw new InvalidDataException(field.Name + " is not a text");
                if (ownInstances && value != null)
                {
                    string first;
                    if (sharedWith.TryGetValue(field.Name, out first) && first != field.Name)
                        value = typeof(FunctionsClass.PlayerData).GetField(first).GetValue(data);
                    else
                        value = OwnInstance((string)value);
                }
                field.SetValue(data, value);
            }
            else if (field.FieldType == typeof(bool))
            {
                if (!(value is bool))
                    throw new InvalidDataException(field.Name + " is not a boolean");
                field.SetValue(data, value);
            }
            else
            {
                if (!(value is long))
                    throw new InvalidDataException(field.Name + " is not an integer");
                field.SetValue(data, checked((int)(long)value));
            }
        }
        if (values.Count != fields.Length)
            throw new InvalidDataException("the JSON has members the record does not have");
        using (FileStream stream = File.Create(outPath))
        {
            new BinaryFormatter().Serialize(stream, data);
        }
    }

    // JSON string with everything outside printable ASCII escaped, so the
    // output does not depend on the console's encoding.
    static void AppendString(StringBuilder json, string text)
    {
        json.Append('"');
        foreach (char c in text)
        {
            if (c == '"') json.Append("\\\"");
            else if (c == '\\') json.Append("\\\\");
            else if (c < 0x20 || c > 0x7E) json.Append("\\u").Append(((int)c).ToString("x4"));
            else json.Append(c);
        }
        json.Append('"');
    }
}

// Reads one JSON object whose values are null, true, false, integers or strings.
class JsonReader
{
    readonly string text;
    int pos;

    public JsonReader(string text) { this.text = text; }

    public Dictionary<string, object> ReadFlatObject()
    {
        Dictionary<string, object> result = new Dictionary<string, object>();
        Expect('{');
        SkipSpace();
        if (Peek() == '}') { ++pos; return result; }
        for (;;)
        {
            SkipSpace();
            string key = ReadString();
            SkipSpace();
            Expect(':');
            SkipSpace();
            if (result.ContainsKey(key))
                throw Fail("duplicate key " + key);
            result[key] = ReadValue();
            SkipSpace();
            char c = Next();
            if (c == '}') break;
            if (c != ',') throw Fail("expected , or }");
        }
        SkipSpace();
        if (pos != text.Length) throw Fail("text after the object");
        return result;
    }

    object ReadValue()
    {
        char c = Peek();
        if (c == '"') return ReadString();
        if (c == '[') return ReadArray();
        if (Word("null")) return null;
        if (Word("true")) return true;
        if (Word("false")) return false;
        int start = pos;
        if (c == '-') ++pos;
        while (pos < text.Length && char.IsDigit(text[pos])) ++pos;
        if (pos == start) throw Fail("unexpected value");
        return long.Parse(text.Substring(start, pos - start), NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture);
    }

    List<object> ReadArray()
    {
        Expect('[');
        List<object> items = new List<object>();
        SkipSpace();
        if (Peek() == ']') { ++pos; return items; }
        for (;;)
        {
            SkipSpace();
            items.Add(ReadValue());
            SkipSpace();
            char c = Next();
            if (c == ']') return items;
            if (c != ',') throw Fail("expected , or ]");
        }
    }

    string ReadString()
    {
        Expect('"');
        StringBuilder s = new StringBuilder();
        for (;;)
        {
            char c = Next();
            if (c == '"') return s.ToString();
            if (c != '\\') { s.Append(c); continue; }
            char e = Next();
            switch (e)
            {
                case '"': s.Append('"'); break;
                case '\\': s.Append('\\'); break;
                case '/': s.Append('/'); break;
                case 'b': s.Append('\b'); break;
                case 'f': s.Append('\f'); break;
                case 'n': s.Append('\n'); break;
                case 'r': s.Append('\r'); break;
                case 't': s.Append('\t'); break;
                case 'u':
                    if (pos + 4 > text.Length) throw Fail("short \\u escape");
                    s.Append((char)int.Parse(text.Substring(pos, 4), NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture));
                    pos += 4;
                    break;
                default: throw Fail("bad escape");
            }
        }
    }

    bool Word(string word)
    {
        if (string.CompareOrdinal(text, pos, word, 0, word.Length) != 0) return false;
        pos += word.Length;
        return true;
    }

    void SkipSpace() { while (pos < text.Length && char.IsWhiteSpace(text[pos])) ++pos; }
    char Peek() { if (pos >= text.Length) throw Fail("unexpected end"); return text[pos]; }
    char Next() { char c = Peek(); ++pos; return c; }
    void Expect(char c) { if (Next() != c) throw Fail("expected " + c); }
    Exception Fail(string why) { return new InvalidDataException("JSON at " + pos + ": " + why); }
}
