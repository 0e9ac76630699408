// The framework's small value types in Qt's terms, and back.
#pragma once

#include "framework/Types.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPoint>
#include <QSize>
#include <QString>

#include <string>
#include <string_view>

namespace framework::qt {

inline TSize toTSize(const QSize &s)
{
    return {s.width(), s.height()};
}
inline TPoint toTPoint(const QPoint &p)
{
    return {p.x(), p.y()};
}

// UTF-8 text of the framework (the system's 8-bit text on Linux) for Qt, and back. Text that
// came from the file system and may hold bytes that are not UTF-8 goes through fromText8.
inline QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string toUtf8(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The palette role that stands for a system colour (clBtnFace: the window background, clWindow:
// the background of text and lists, ...).
QPalette::ColorRole systemColorRole(TColor color);
// A plain colour as it is, a system colour as the application's palette has it now.
QColor toQColor(TColor color);

// The family at the character height in pixels; a family the system lacks falls back to a
// sans-serif face at the same height.
QFont toQFont(const TFont &font);

Qt::CursorShape toCursorShape(TCursor cursor);

} // namespace framework::qt
