#pragma once

#include <QValidator>

#include <memory>
#include <optional>

namespace ui {

// Checks typed text against a picture mask and rewrites it the way the mask
// asks. The mask language:
//   #  a digit            ?  a letter            &  a letter, made upper case
//   ~  a letter, made lower case                 @  any character
//   !  any character, made upper case
//   *  any number of the next item; *N exactly N of it
//   [...]  optional        {a,b,...}  one of the alternatives
//   ;  the next character taken literally; anything else is itself.
// Text the whole mask admits is Acceptable; text that could still grow into
// such text is Intermediate; anything else is refused.
class PictureMaskValidator : public QValidator
{
    Q_OBJECT
public:
    explicit PictureMaskValidator(const QString& mask, QObject* parent = nullptr);
    ~PictureMaskValidator() override;

    const QString& mask() const { return m_mask; }

    State validate(QString& input, int& pos) const override;

    // The text rewritten by the mask, when the mask admits it as it stands.
    std::optional<QString> apply(const QString& text) const;

    struct Node;

private:
    QString m_mask;
    std::shared_ptr<const Node> m_root;
};

} // namespace ui
