#pragma once
// SHA-256 of a byte string as 64 lower-case hexadecimal digits, the form
// sha256sum prints, so that the corpus digests can be checked by hand too.

#include <string>
#include <string_view>

namespace varnel::testing {

std::string sha256Hex(std::string_view bytes);

}  // namespace varnel::testing
