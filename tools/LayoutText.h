// The text form of a layout file: a container block with the header fields and one
// child block per child record, named as the record fields are named.
//
//   container {
//       version 6
//       loadClassID 32          # the class of the container the layout is loaded into
//       title "Demo"
//       viewType 2
//       imageArea 0 0 320 200
//       child {
//           classID 267
//           title "Readme"
//           file "C:\\DATA\\README.TXT"
//           style 0x4
//       }
//       child {
//           classID 32              # a child container: its header follows inline
//           container {
//               version 6
//               ...
//           }
//       }
//   }
//
// Numbers are decimal or 0x hex, strings are quoted with \\, \" and \xHH escapes,
// rectangles and reserved arrays are numbers on one line, '#' starts a comment.
// Fields left out are 0 or empty; `version` defaults to 6 and comes before the first
// child; persistent child counts are counted from the child blocks.
#pragma once

#include <string>

#include "kit/QuelmRecords.h"
#include "kit/QuelmVocabulary.h"

namespace layouttext {

// Layouts are loaded into a plain container unless the text says otherwise.
constexpr int kDefaultLoadClassID = QK_CLASSID_CONTAINER;

// Parses the text into a layout; false with "line: reason" in `error`.
bool Parse(const std::string& text, QkLayout* layout, int* loadClassID, std::string* error);

// The canonical text of a layout: every field that is not 0 or empty, in record order.
std::string Print(const QkLayout& layout, int loadClassID);

}  // namespace layouttext
