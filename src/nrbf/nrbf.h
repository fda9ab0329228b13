#pragma once
// The binary stream unit in one include: model, reader, writer and the fixed-layout fast path.
#include "nrbf/fixed_layout.h"
#include "nrbf/model.h"
#include "nrbf/reader.h"
#include "nrbf/writer.h"
