#pragma once
// A matrix switcher that takes the operator's own text commands: the template of one command
// ("%addr", "%in", "%out" and "%id" among fixed text) read back from the bytes the client sends.
// The numbers are written the way the client writes them: with a pad count of 2 to 5 zero-filled
// to that width, otherwise plainly; a number may carry a minus sign. A number followed directly
// by another one must have a pad width, or the two cannot be told apart.

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

class CommandTemplate {
public:
    enum class Field { Addr, In, Out, Id };
    enum class Result {
        Full,     // the bytes start with one command of this template
        Partial,  // the bytes so far could still become one
        None,     // they cannot
    };
    struct Match {
        Result result = Result::None;
        qsizetype consumed = 0;
        std::map<Field, int> numbers;  // as written, before any counting base is applied
    };

    // An empty text makes a template that matches nothing.
    explicit CommandTemplate(const QString& text = QString());
    bool IsEmpty() const { return m_tokens.empty(); }
    bool Has(Field field) const;
    QString Text() const { return m_text; }

    Match Read(const QByteArray& bytes, int channelPad, int addrPad) const;

private:
    struct Token {
        bool isField = false;
        Field field = Field::Addr;
        QByteArray literal;
    };
    QString m_text;
    std::vector<Token> m_tokens;
};
