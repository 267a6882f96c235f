// PutNumber and PutPicture: the texts of number_format, through PutText.
#include "console/number_output.h"

#include "console/number_format.h"

namespace savings {

void PutNumber(Console& console, Single v, Ending ending) {
  console.PutText(FreeFormatText(v), ending);
}

void PutPicture(Console& console, Single v, std::string_view picture, Ending ending) {
  console.PutText(PictureText(v, picture), ending);
}

}  // namespace savings
