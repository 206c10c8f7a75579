// Short descriptions of formats, so that a test can state the formats it
// expects in one string and a failure shows what differed.
#pragma once

#include "rtf/document.h"

#include <QString>
#include <QStringList>

// "text{bius^ 24 #rrggbb Font/238}": the flags set among bold, italic,
// underline, strikeout and superscript (^) or subscript (_), with a raise
// of \up or \dn as "+6" or "-6"; the size in half-points, the colour
// ("auto" when automatic), the font and its charset; and where the run
// keeps a Latin format apart, " latin{bi 24 Font/0}" after them.
inline QString describe(const rtf::Run &run)
{
    const rtf::CharFormat &f = run.format;
    QString flags = QString(f.bold ? "b" : "") + (f.italic ? "i" : "") + (f.underline ? "u" : "")
                    + (f.strikeout ? "s" : "")
                    + (f.vertical == rtf::VerticalAlign::Superscript ? "^"
                       : f.vertical == rtf::VerticalAlign::Subscript ? "_"
                                                                     : "")
                    + (f.raise_half_points != 0 ? QString::asprintf("%+d", f.raise_half_points) : QString());
    QString color = f.color.automatic ? QStringLiteral("auto")
                                      : QString::asprintf("#%02x%02x%02x", f.color.r, f.color.g, f.color.b);
    QString text = run.kind == rtf::Run::Kind::Tab         ? QStringLiteral("<tab>")
                   : run.kind == rtf::Run::Kind::LineBreak ? QStringLiteral("<line>")
                                                           : QString::fromStdU16String(run.text);
    QString latin;
    if (f.latin)
        latin =
            QStringLiteral(" latin{%1%2 %3 %4/%5}")
                .arg(f.latin->bold ? "b" : "", f.latin->italic ? "i" : "", QString::number(f.latin->size_half_points),
                     QString::fromStdString(f.latin->font_name), QString::number(f.latin->charset));
    return QStringLiteral("%1{%2 %3 %4 %5/%6}%7")
        .arg(text, flags, QString::number(f.size_half_points), color, QString::fromStdString(f.font_name),
             QString::number(f.charset), latin);
}

// "C li720 ri0 fi-360 sb0 sa120 tabs 720 R1440": alignment L, C, R or J,
// the indents and spacing in twips, and the tab stops where there are any
// (a kind C, R or D before the place of a centred, right or decimal stop),
// and "listN" for a list item whose label ends with its N-th tab.
inline QString describe(const rtf::ParaFormat &p)
{
    const char alignment[] = {'L', 'C', 'R', 'J'};
    QString tabs;
    for (const rtf::TabStop &stop : p.tabs)
        tabs += QStringLiteral(" %1%2")
                    .arg(QString("CRD").mid(int(stop.kind) - 1, stop.kind == rtf::TabKind::Left ? 0 : 1))
                    .arg(stop.position);
    if (!tabs.isEmpty())
        tabs.prepend(" tabs");
    if (p.list_label_tabs > 0)
        tabs += QStringLiteral(" list%1").arg(p.list_label_tabs);
    return QStringLiteral("%1 li%2 ri%3 fi%4 sb%5 sa%6%7")
        .arg(QChar(alignment[static_cast<int>(p.alignment)]))
        .arg(p.left_indent)
        .arg(p.right_indent)
        .arg(p.first_line_indent)
        .arg(p.space_before)
        .arg(p.space_after)
        .arg(tabs);
}

// Every run of every paragraph, runs joined by " ", paragraphs by " | ".
inline QString describeRuns(const rtf::Document &document)
{
    QStringList paragraphs;
    for (const rtf::Paragraph &paragraph : document.paragraphs()) {
        QStringList runs;
        for (const rtf::Run &run : paragraph.runs)
            runs << describe(run);
        paragraphs << runs.join(' ');
    }
    return paragraphs.join(" | ");
}

inline QString describeParagraphs(const rtf::Document &document)
{
    QStringList paragraphs;
    for (const rtf::Paragraph &paragraph : document.paragraphs())
        paragraphs << describe(paragraph.format);
    return paragraphs.join(" | ");
}
