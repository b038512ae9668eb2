#pragma once
// SDL's system services handed to the engine layer, which knows nothing of SDL: the folders of
// the program and its data, the system's text input, the browser and the preferred locales.
#include <string>
#include <vector>

namespace sw {

/// Sets the data and program folders from SDL's pref and base paths, and hands text input and
/// the browser to the interface toolkit. Programs call it once at start-up.
void UseSdlSystem();
/// The data and program folders alone (what the tools need).
void UseSdlFolders();
/// The system's preferred locales, most preferred first ("pt-BR", "es"); empty when it offers
/// none.
std::vector<std::string> SdlPreferredLocales();
/// Switches SDL's text input on or off; nothing without a video subsystem (headless).
void SdlTextInput(bool on);
/// Opens an address in the system's browser; 0 on success.
int SdlOpenUrl(const std::string& url);

}  // namespace sw
