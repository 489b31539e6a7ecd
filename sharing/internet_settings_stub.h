// Stand-ins for the internet settings file's reader and writer until the internet-sharing code
// provides them; they do nothing.
#pragma once

namespace engine {
struct World;
}

namespace sharing {

// Reads "intsett.ini" into Nickname and the sharing server's texts.
void IntSettLoad(engine::World& w);
// Writes "intsett.ini" from Nickname and the sharing server's texts.
void IntSettSave(engine::World& w);

}  // namespace sharing
