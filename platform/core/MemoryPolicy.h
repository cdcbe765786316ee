#pragma once
// How the process keeps the memory it frees, set once by each program's main before it does any
// work: libraries never set it, so that no two of them can disagree over it.

namespace tamdesk::core {

// Keeps freed heap for reuse instead of handing it back to the system after each posting or page.
void keepFreedMemoryForReuse();

} // namespace tamdesk::core
