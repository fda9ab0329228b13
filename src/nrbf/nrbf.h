#pragma once
// The binary stream unit in one include: model, reader and writer.
#include "nrbf/model.h"
#include "nrbf/reader.h"
#include "nrbf/writer.h"
