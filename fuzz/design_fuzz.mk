# Builds the design parser's libFuzzer target with clang, one object per source so that a
# second build compiles only what changed (fuzz/run.sh calls this).
#   make -f fuzz/design_fuzz.mk ROOT=<repository> OUT=<folder> CXX=clang++ -j 8
# The target links the program's portable core (no SDL, curl or espeak), so the designs
# are built with the program's own components.
SOURCES := $(wildcard $(ROOT)/src/engine/*.cpp $(ROOT)/src/design/*.cpp $(ROOT)/src/runner/*.cpp $(ROOT)/src/render/*.cpp) \
  $(ROOT)/src/engine/backend/posix_storage.cpp $(ROOT)/src/engine/backend/remote_analytics.cpp \
  $(wildcard $(ROOT)/src/nrbf/*.cpp $(ROOT)/src/record/*.cpp $(ROOT)/src/activity/*.cpp $(ROOT)/src/shell/*.cpp) \
  $(wildcard $(ROOT)/src/checkpoints/*.cpp $(ROOT)/src/games/*.cpp $(ROOT)/src/ar/*.cpp) \
  $(ROOT)/src/report/activities.cpp $(ROOT)/src/report/progress.cpp \
  $(ROOT)/src/app/program.cpp $(ROOT)/src/app/activity_list.cpp $(ROOT)/fuzz/design_parser_fuzz.cpp
OBJECTS := $(patsubst $(ROOT)/%.cpp,$(OUT)/obj/%.o,$(SOURCES))
SANITIZE := -fsanitize=address,undefined -fno-sanitize-recover=undefined
FLAGS := -std=c++20 -O1 -g -fno-omit-frame-pointer $(SANITIZE) -fsanitize=fuzzer-no-link -I$(ROOT)/src \
  -DMARVINDO_DESIGNS_DIR=\"$(ROOT)/designs\"

$(OUT)/design_parser_fuzz: $(OBJECTS)
	$(CXX) $(SANITIZE) -fsanitize=fuzzer $^ -o $@

$(OUT)/obj/%.o: $(ROOT)/%.cpp
	@mkdir -p $(dir $@)
	$(CXX) $(FLAGS) -MMD -MP -c $< -o $@

-include $(OBJECTS:.o=.d)
