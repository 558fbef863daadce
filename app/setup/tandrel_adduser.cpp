// tandrel_adduser DATABASE
// Creates the first administrator of a database. The name and the password
// are read from standard input (a prompt without echo on a terminal), never
// from the command line, which other users of the computer can see.
#include "app/setup/firstadmin.h"
#include "platform/ini/textencoding.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

std::string readLine(const char* prompt, bool hidden)
{
    const bool tty = isatty(STDIN_FILENO);
    if (tty)
        std::cerr << prompt << std::flush;
    termios old {};
    if (tty && hidden && tcgetattr(STDIN_FILENO, &old) == 0) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty && hidden) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::cerr << "\n";
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "użycie: tandrel_adduser BAZA  (nazwa i hasło ze standardowego wejścia)\n";
        return 2;
    }
    const std::string nameBytes = readLine("Nazwa administratora: ", false);
    std::string secret = readLine("Hasło: ", true);
    // Bytes that are not UTF-8 would be stored as replacement characters.
    const bool nameOk = textenc::isUtf8(QByteArray::fromRawData(nameBytes.data(), qsizetype(nameBytes.size())));
    const bool secretOk = textenc::isUtf8(QByteArray::fromRawData(secret.data(), qsizetype(secret.size())));
    const QString name = QString::fromStdString(nameBytes);
    const QString password = QString::fromStdString(secret);
    std::fill(secret.begin(), secret.end(), '\0');
    if (!nameOk || !secretOk) {
        std::cerr << (nameOk ? "Hasło" : "Nazwa administratora")
                  << " nie jest poprawnym tekstem UTF-8; nic nie zapisano.\n";
        return 1;
    }

    const QString error = firstadmin::addAdministrator(QString::fromLocal8Bit(argv[1]), name, password);
    if (!error.isEmpty()) {
        std::cerr << error.toStdString() << "\n";
        return 1;
    }
    std::cerr << "Dodano administratora " << name.trimmed().toStdString() << ".\n";
    return 0;
}
