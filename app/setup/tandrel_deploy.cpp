// tandrel_deploy SHIPPED PLANT
// Puts the shipped deployment settings beside an installed program: copies
// them when the plant has no file yet, else adds only the keys the plant's
// file lacks. When the file is new, says that its passwords are the shipped
// ones and where to set the plant's own.
#include "app/setup/deployfile.h"

#include <QCoreApplication>
#include <iostream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "użycie: tandrel_deploy PLIK_DOSTARCZONY PLIK_ZAKŁADU\n";
        return 2;
    }
    const QString plant = QString::fromLocal8Bit(argv[2]);
    const DeployFileResult r = installDeployFile(QString::fromLocal8Bit(argv[1]), plant);
    if (!r.ok) {
        std::cerr << r.error.toStdString() << "\n";
        return 1;
    }
    if (r.created) {
        std::cout << "Written " << plant.toStdString() << " (mode 600).\n"
                  << "WARNING: its emergency and special passwords ([login] emergency_password,\n"
                  << "special_password) are the shipped ones, known to anyone who has the program.\n"
                  << "Set the plant's own in that file (an empty value switches the password off).\n";
    }
    for (const QString& key : r.added)
        std::cout << plant.toStdString() << ": added the new setting " << key.toStdString() << "\n";
    return 0;
}
