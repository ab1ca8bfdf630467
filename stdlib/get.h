// Input from the user.
#pragma once

namespace stdlib {

// The next key, or runtime::NO_KEY when the input has ended.
int wait_key();

}  // namespace stdlib
