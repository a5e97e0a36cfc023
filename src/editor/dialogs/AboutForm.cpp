/*
 * Builds the About dialog: the icon, the program name over selectable details, a row of link
 * labels and OK. Texts are filled in by SetCaptions on each Present, so they follow the current
 * language. Activating a link hands its address to OpenWebPage with the opener given at
 * construction.
 */
#include "editor/dialogs/AboutForm.h"

#include "editor/dialogs/AboutText.h"
#include "editor/mainwindow/HelpFiles.h"
#include "model/app/MultiLanguage.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The project's pages. The community pages are reached through the website, so
// that where they lead can change without a new release.
struct TLink {
    TPhraseType Caption;
    const char* Address;
};
// Links gets one label per entry in this order, and SetCaptions pairs them by index.
constexpr TLink ProjectLinks[] = {
    {TPhraseType::AWebsite, "https://movra.org/"},
    {TPhraseType::AYouTubeHint, "https://movra.org/youtube"},
    {TPhraseType::ADiscordHint, "https://movra.org/discord"},
    {TPhraseType::ARedditHint, "https://movra.org/reddit"},
    {TPhraseType::AFacebookHint, "https://movra.org/facebook"},
};
} // namespace

TAboutForm::TAboutForm(QWidget* AParent, std::function<bool(const QUrl&)> AOpenUrl)
    : QDialog(AParent), FOpenUrl(std::move(AOpenUrl)) {
    auto* Icon = new QLabel(this);
    Icon->setPixmap(QApplication::windowIcon().pixmap(96, 96));
    // Top aligned, so the icon stays at the top as the text beside it grows.
    Icon->setAlignment(Qt::AlignTop);
    FName = new QLabel(this);
    QFont Big = FName->font();
    // The name is 1.6 times the default size, in bold.
    Big.setPointSizeF(Big.pointSizeF() * 1.6);
    Big.setBold(true);
    FName->setFont(Big);
    Details = new QLabel(this);
    Details->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* LinkRow = new QHBoxLayout;
    for (const TLink& Link : ProjectLinks) {
        auto* Label = new QLabel(this);
        Label->setTextFormat(Qt::RichText);
        // The tooltip shows the plain address.
        Label->setToolTip(QString::fromLatin1(Link.Address));
        connect(Label, &QLabel::linkActivated, this,
                [this](const QString& AAddress) { OpenWebPage(AAddress, FOpenUrl); });
        LinkRow->addWidget(Label);
        Links << Label;
    }
    LinkRow->addStretch();

    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* Text = new QVBoxLayout;
    Text->addWidget(FName);
    Text->addWidget(Details);
    Text->addSpacing(8);
    Text->addLayout(LinkRow);
    auto* Top = new QHBoxLayout;
    Top->addWidget(Icon);
    Top->addSpacing(12);
    Top->addLayout(Text, 1);
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Top);
    Layout->addWidget(Buttons);
}

void TAboutForm::SetCaptions() {
    setWindowTitle(Phrase(TPhraseType::AFormCap));
    FName->setText(QApplication::applicationName());
    Details->setText(AboutText());
    // Labels are rich text, so the caption is HTML-escaped while the address goes in as it stands.
    for (qsizetype I = 0; I < Links.size(); ++I)
        Links[I]->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                              .arg(QString::fromLatin1(ProjectLinks[I].Address),
                                   Phrase(ProjectLinks[I].Caption).toHtmlEscaped()));
}

void TAboutForm::Present() {
    SetCaptions();
    // Sized after the captions are set, since their length changes with the language.
    adjustSize();
    exec();
}
