// Learner records in stream forms that the serialiser does not write itself but
// that files of other program versions or other writers hold: members in another
// order, missing or extra, other primitive kinds, other record kinds, and strings
// in other places. Each is assembled byte by byte from a state, so that the
// platform's reader (the read mode) and ours can be run on the same bytes.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Text;

static class Variants
{
    public static readonly string[] Names = {
        "members_reordered", "members_missing", "members_extra", "bool_as_int32", "int_as_int64",
        "minor_version_1", "without_member_types", "duplicate_string_id", "string_after_class",
        "string_before_class", "text_holding_number", "reference_ahead_to_value",
    };

    const string Library = "Marvindo2, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    const int LibraryId = 2;

    // How a member travels: T text, I Int32, B Boolean, L Int64, D Double, C Char,
    // M Decimal, O an Object holding a typed Int64, A an int[] written after the values,
    // S a string[] written after the values, V a System.Version written after the
    // values, X an object of another class of the library, written inline.
    class Member
    {
        public string Name;
        public char Kind;
        public object Value;
        public int StringId;     // a string record with this id instead of the next free one
        public int ReferenceTo;  // a reference to this id instead of the value
        public Member(string name, char kind, object value) { Name = name; Kind = kind; Value = value; }
    }

    class Layout
    {
        public List<Member> Members = new List<Member>();
        public int MinorVersion;
        public bool WithTypes = true;
        public List<KeyValuePair<int, string>> StringsBefore = new List<KeyValuePair<int, string>>();
        public List<KeyValuePair<int, string>> StringsAfter = new List<KeyValuePair<int, string>>();
    }

    public static void Write(string name, Dictionary<string, object> state, string outPath)
    {
        state.Remove("_same_instance");
        Layout layout = new Layout();
        foreach (FieldInfo field in NrbfCheck.Fields())
        {
            char kind = field.FieldType == typeof(string) ? 'T' : field.FieldType == typeof(bool) ? 'B' : 'I';
            object value = state[field.Name];
            if (kind == 'I') value = checked((int)(long)value);
            layout.Members.Add(new Member(field.Name, kind, value));
        }
        Shape(name, layout);
        File.WriteAllBytes(outPath, Emit(layout));
    }

    static Member Find(Layout layout, string name) { return layout.Members.First(m => m.Name == name); }

    static void Shape(string name, Layout layout)
    {
        List<Member> members = layout.Members;
        switch (name)
        {
            case "members_reordered":
                members.Reverse();
                break;
            case "members_missing":
                members.RemoveAll(m => m.Name == "email" || m.Name == "m1_p1" || m.Name == "games_total" || m.Name == "cp_pontosU");
                break;
            case "members_extra":
                members.Insert(0, new Member("versao", 'L', 1L << 40));
                members.InsertRange(2, new[] {
                    new Member("apelido", 'T', "Ana"),
                    new Member("nota", 'D', 9.5),
                    new Member("inicial", 'C', '\u00e9'),
                    new Member("saldo", 'M', 12.5m),
                    new Member("qualquer", 'O', 7L),
                    new Member("tempos", 'A', new[] { 1, 2, 3 }),
                    new Member("cartas", 'S', new[] { "a", null, "a" }),
                    new Member("versao_app", 'V', new Version(1, 2, 3, 4)),
                    new Member("selo", 'X', 3),
                });
                members.Add(new Member("ultimo", 'B', true));
                break;
            case "bool_as_int32":
                // 2 and 256 show which bytes count: the platform copies the low byte.
                foreach (Member m in members.Where(m => m.Kind == 'B'))
                {
                    m.Kind = 'I';
                    m.Value = (bool)m.Value ? (m.Name == "m1_p2" ? 2 : m.Name == "m2_p1" ? 256 : 1) : 0;
                }
                break;
            case "int_as_int64":
                foreach (Member m in members.Where(m => m.Kind == 'I'))
                {
                    m.Kind = 'L';
                    m.Value = m.Name == "localidade" ? (1L << 32) + (int)m.Value : (long)(int)m.Value;
                }
                break;
            case "minor_version_1":
                layout.MinorVersion = 1;
                break;
            case "without_member_types":
                layout.WithTypes = false;
                break;
            case "duplicate_string_id":
                // email's string takes the id of matricula's; a later reference names the newer.
                Find(layout, "email").StringId = 3;
                Find(layout, "PlayerCards_Array").ReferenceTo = 3;
                break;
            case "string_after_class":
                layout.StringsAfter.Add(new KeyValuePair<int, string>(50, (string)Find(layout, "email").Value));
                Find(layout, "email").ReferenceTo = 50;
                break;
            case "string_before_class":
                layout.StringsBefore.Add(new KeyValuePair<int, string>(50, (string)Find(layout, "email").Value));
                Find(layout, "email").ReferenceTo = 50;
                break;
            case "text_holding_number":
                Find(layout, "matricula").Kind = 'I';
                Find(layout, "matricula").Value = 5;
                break;
            case "reference_ahead_to_value":
                // matricula's string is id 3, my_photo's the next one written: 4.
                Find(layout, "email").ReferenceTo = 4;
                break;
            default:
                throw new ArgumentException("unknown variant " + name);
        }
    }

    static byte BinaryType(char kind)
    {
        switch (kind)
        {
            case 'T': return 1;
            case 'O': return 2;
            case 'V': return 3;
            case 'X': return 4;
            case 'S': return 6;
            case 'A': return 7;
            default: return 0;
        }
    }

    static byte PrimitiveType(char kind)
    {
        switch (kind)
        {
            case 'B': return 1;
            case 'C': return 3;
            case 'M': return 5;
            case 'D': return 6;
            case 'I': return 8;
            case 'L': return 9;
            default: return 0;
        }
    }

    static byte[] Emit(Layout layout)
    {
        MemoryStream bytes = new MemoryStream();
        BinaryWriter w = new BinaryWriter(bytes, new UTF8Encoding(false));
        w.Write((byte)0); w.Write(1); w.Write(-1); w.Write(1); w.Write(layout.MinorVersion);
        w.Write((byte)12); w.Write(LibraryId); w.Write(Library);
        foreach (KeyValuePair<int, string> s in layout.StringsBefore)
        {
            w.Write((byte)6); w.Write(s.Key); w.Write(s.Value);
        }
        w.Write((byte)(layout.WithTypes ? 5 : 3)); w.Write(1); w.Write("FunctionsClass+PlayerData");
        w.Write(layout.Members.Count);
        foreach (Member m in layout.Members) w.Write(m.Name);
        if (layout.WithTypes)
        {
            foreach (Member m in layout.Members) w.Write(BinaryType(m.Kind));
            foreach (Member m in layout.Members)
            {
                switch (BinaryType(m.Kind))
                {
                    case 0: w.Write(PrimitiveType(m.Kind)); break;
                    case 3: w.Write("System.Version"); break;
                    case 4: w.Write("FunctionsClass+Badge"); w.Write(LibraryId); break;
                    case 7: w.Write((byte)8); break;
                }
            }
        }
        w.Write(LibraryId);

        int nextId = 3;
        Dictionary<string, int> written = new Dictionary<string, int>();
        List<Action> after = new List<Action>();
        foreach (Member m in layout.Members)
        {
            if (m.ReferenceTo != 0)
            {
                w.Write((byte)9); w.Write(m.ReferenceTo);
                continue;
            }
            switch (m.Kind)
            {
                case 'T':
                {
                    string text = (string)m.Value;
                    int earlier;
                    if (text == null) w.Write((byte)10);
                    else if (m.StringId == 0 && written.TryGetValue(text, out earlier)) { w.Write((byte)9); w.Write(earlier); }
                    else
                    {
                        int id = m.StringId != 0 ? m.StringId : nextId++;
                        w.Write((byte)6); w.Write(id); w.Write(text);
                        written[text] = id;
                    }
                    break;
                }
                case 'I': w.Write((int)m.Value); break;
                case 'B': w.Write((bool)m.Value); break;
                case 'L': w.Write((long)m.Value); break;
                case 'D': w.Write((double)m.Value); break;
                case 'C': w.Write((char)m.Value); break;
                case 'M': w.Write(((decimal)m.Value).ToString(CultureInfo.InvariantCulture)); break;
                case 'O': w.Write((byte)8); w.Write((byte)9); w.Write((long)m.Value); break;
                case 'X':
                    w.Write((byte)5); w.Write(nextId++); w.Write("FunctionsClass+Badge"); w.Write(1); w.Write("level");
                    w.Write((byte)0); w.Write((byte)8); w.Write(LibraryId); w.Write((int)m.Value);
                    break;
                default:
                {
                    int id = nextId++;
                    w.Write((byte)9); w.Write(id);
                    object value = m.Value;
                    char kind = m.Kind;
                    after.Add(() => WriteObject(w, kind, id, value, ref nextId));
                    break;
                }
            }
        }
        foreach (Action write in after) write();
        foreach (KeyValuePair<int, string> s in layout.StringsAfter)
        {
            w.Write((byte)6); w.Write(s.Key); w.Write(s.Value);
        }
        w.Write((byte)11);
        w.Flush();
        return bytes.ToArray();
    }

    // Objects that member values refer to, as records of their own after the values.
    static void WriteObject(BinaryWriter w, char kind, int id, object value, ref int nextId)
    {
        switch (kind)
        {
            case 'A':
            {
                int[] numbers = (int[])value;
                w.Write((byte)15); w.Write(id); w.Write(numbers.Length); w.Write((byte)8);
                foreach (int n in numbers) w.Write(n);
                break;
            }
            case 'S':
            {
                string[] texts = (string[])value;
                w.Write((byte)17); w.Write(id); w.Write(texts.Length);
                Dictionary<string, int> written = new Dictionary<string, int>();
                foreach (string text in texts)
                {
                    int earlier;
                    if (text == null) w.Write((byte)10);
                    else if (written.TryGetValue(text, out earlier)) { w.Write((byte)9); w.Write(earlier); }
                    else { int sid = nextId++; w.Write((byte)6); w.Write(sid); w.Write(text); written[text] = sid; }
                }
                break;
            }
            case 'V':
            {
                Version v = (Version)value;
                w.Write((byte)4); w.Write(id); w.Write("System.Version"); w.Write(4);
                w.Write("_Major"); w.Write("_Minor"); w.Write("_Build"); w.Write("_Revision");
                w.Write(new byte[] { 0, 0, 0, 0, 8, 8, 8, 8 });
                w.Write(v.Major); w.Write(v.Minor); w.Write(v.Build); w.Write(v.Revision);
                break;
            }
            default:
                throw new ArgumentException("no record for kind " + kind);
        }
    }
}
