#pragma once
// One entry of the language list: its id and name, help file, formats and names, and the captions
// of the message-box buttons and titles.
#include "l10n/FormatSettings.h"

#include <QString>
#include <array>

namespace tamdesk::l10n {

inline constexpr int English = 10;
inline constexpr int French = 21062;

enum class MsgButton { Yes, No, Ok, Cancel, Abort, Retry, Ignore, All, Help };
enum class MsgTitle { Warning, Error, Information, Confirmation };

struct Language {
    int id = English;
    QString name;
    QString helpFile;
    FormatSettings formats;
    std::array<QString, 9> buttonCaptions; // in MsgButton order
    std::array<QString, 4> titles;         // in MsgTitle order

    QString caption(MsgButton b) const { return buttonCaptions[static_cast<size_t>(b)]; }
    QString title(MsgTitle t) const { return titles[static_cast<size_t>(t)]; }
};

// The two languages as the installation ships them (Canadian English first).
Language canadianEnglish();
Language canadianFrench();

} // namespace tamdesk::l10n
