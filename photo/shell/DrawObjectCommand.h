#pragma once
// Draw Object: the user chooses a catalogue object in the object chooser and
// its picture is put on the active project's page.
namespace pictavo {

class CLumoraEngineApp;

// Nothing happens without an active project or when nothing was chosen.
void DrawCatalogueObject(CLumoraEngineApp& app);

} // namespace pictavo
