#pragma once
// The document model of the framework's text fields: the text of one field, into which only given
// characters may be inserted, and at most a given number of them. Every insertion (typing, pasting,
// the fields' setText) goes through insertString: an insertion longer than the room left is first
// cut to that room, then refused whole if any of its characters is not accepted. A refusal is
// silent. Removal is unrestricted.
//
// In the toolkit the model is the field's validator: a field shows the model's text, and each edit
// the user makes is turned back into a removal plus an insertion and judged by the same rules.
// GUI thread only.

#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QValidator>

namespace pelworth::lib::widgets::text {

class PelTextFieldFilter : public QValidator {
    Q_OBJECT

public:
    static constexpr QStringView LOWERCASE = u"abcdefghijklmnopqrstuvwxyz";
    static constexpr QStringView UPPERCASE = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr QStringView ALPHA = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Minus sign and point included.
    static constexpr QStringView NUMERIC = u"-.0123456789";
    static constexpr QStringView ALPHA_NUMERIC =
        u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-.0123456789";
    // Space, the ASCII punctuation and DEL, then the characters 0xA1 to 0xFF of the Mac OS Roman
    // code page in code-page order (129 characters).
    static constexpr QStringView ANYTHING_ELSE =
        u" !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\x7F"
        u"\u00B0\u00A2\u00A3\u00A7\u2022\u00B6\u00DF\u00AE\u00A9\u2122\u00B4\u00A8\u2260\u00C6\u00D8\u221E"
        u"\u00B1\u2264\u2265\u00A5\u00B5\u2202\u2211\u220F\u03C0\u222B\u00AA\u00BA\u03A9\u00E6\u00F8\u00BF"
        u"\u00A1\u00AC\u221A\u0192\u2248\u2206\u00AB\u00BB\u2026\u00A0\u00C0\u00C3\u00D5\u0152\u0153\u2013"
        u"\u2014\u201C\u201D\u2018\u2019\u00F7\u25CA\u00FF\u0178\u2044\u20AC\u2039\u203A\uFB01\uFB02\u2021"
        u"\u00B7\u201A\u201E\u2030\u00C2\u00CA\u00C1\u00CB\u00C8\u00CD\u00CE\u00CF\u00CC\u00D3\u00D4\uF8FF"
        u"\u00D2\u00DA\u00DB\u00D9\u0131\u02C6\u02DC\u00AF\u02D8\u02D9\u02DA\u00B8\u02DD\u02DB\u02C7";
    // ALPHA_NUMERIC followed by ANYTHING_ELSE (193 characters): the default.
    static constexpr QStringView ALL =
        u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-.0123456789"
        u" !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\x7F"
        u"\u00B0\u00A2\u00A3\u00A7\u2022\u00B6\u00DF\u00AE\u00A9\u2122\u00B4\u00A8\u2260\u00C6\u00D8\u221E"
        u"\u00B1\u2264\u2265\u00A5\u00B5\u2202\u2211\u220F\u03C0\u222B\u00AA\u00BA\u03A9\u00E6\u00F8\u00BF"
        u"\u00A1\u00AC\u221A\u0192\u2248\u2206\u00AB\u00BB\u2026\u00A0\u00C0\u00C3\u00D5\u0152\u0153\u2013"
        u"\u2014\u201C\u201D\u2018\u2019\u00F7\u25CA\u00FF\u0178\u2044\u20AC\u2039\u203A\uFB01\uFB02\u2021"
        u"\u00B7\u201A\u201E\u2030\u00C2\u00CA\u00C1\u00CB\u00C8\u00CD\u00CE\u00CF\u00CC\u00D3\u00D4\uF8FF"
        u"\u00D2\u00DA\u00DB\u00D9\u0131\u02C6\u02DC\u00AF\u02D8\u02D9\u02DA\u00B8\u02DD\u02DB\u02C7";

    // An empty document that accepts ALL and has no length limit.
    explicit PelTextFieldFilter(QObject* parent = nullptr);

    // Most characters the document may hold; -1 (the default) means no limit. Applies to later
    // insertions only.
    virtual void setMaxLength(int maxLength);
    // The characters that may be inserted (case-sensitive). Applies to later insertions only.
    virtual void setAcceptedCharacters(const QString& acceptedChars);
    virtual int getMaxLength() const;
    virtual QString getAcceptedCharacters() const;

    // Inserts s at offset, following the rules above; a null s inserts nothing. The offset is
    // clamped to the document. Returns the number of characters inserted (0 when refused).
    virtual int insertString(int offset, const QString& s);
    // Removes up to length characters from offset (clamped to the document).
    void remove(int offset, int length);
    // Removes length characters at offset, then inserts s there as insertString does (so a
    // refused text still removes). Returns the number of characters inserted.
    int replace(int offset, int length, const QString& s);

    // The document's text and its length.
    QString getText() const { return content_; }
    int getLength() const { return static_cast<int>(content_.size()); }

    // Makes this the model of the field: the field shows this document's text from now on, and
    // every edit in it goes through this document. The field does not own the model; a model
    // serves one field at a time (attaching to another field detaches it from the first).
    void attach(QLineEdit* field);
    // The field this model serves, or null.
    QLineEdit* getField() const { return field_; }

    // The toolkit's check of an edit: works out what the edit removed and inserted, applies the
    // rules and rewrites input (and the cursor position) to the outcome. Always Acceptable.
    State validate(QString& input, int& pos) const override;

private:
    // The text that inserting s at offset into text gives under the rules; inserted receives the
    // number of characters that went in.
    QString filteredInsert(const QString& text, int offset, const QString& s, int& inserted) const;
    void show(int cursor);

    QString acceptedChars_;
    int maxLength_ = -1;
    QString content_;
    QPointer<QLineEdit> field_;
    QMetaObject::Connection fieldConnection_;
};

} // namespace pelworth::lib::widgets::text
