/*
 * Exercises the scrambling of stored passwords, the reading and in-place editing of the INI-style
 * password file, and the login, change and message functions built on them. Each data-driven slot
 * pairs a _data table with a body that writes the row's content into a fresh QTemporaryDir, calls
 * the function under test and compares the result or the file's bytes. Enum results travel through
 * the tables as int and are converted back before comparing. Later slots check that refused or
 * failed changes leave the file's bytes, permissions and folder listing as they were. The
 * full-disk and read-only cases use a scratch mount and are skipped where none can be mounted.
 */
#include "settings/Crypt.h"
#include "settings/IniText.h"
#include "settings/PasswordFile.h"
#include "support/ScratchMount.h"

#include <QSettings>
#include <QtTest>

using PasswordFile::ChangeResult;
using PasswordFile::LoginResult;
using PasswordFile::ReadStatus;

namespace {
// Scrambled forms worked out apart from the code under test.
const QString Rossi = QStringLiteral("691B31958B");
const QString Accesso = QStringLiteral("7A305393BB8149");

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// equal to empty content.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Succeeds only if the file opens, every byte goes out in one write and the flush works; WriteOnly
// truncates any earlier content.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}
// The password key sits after an unrelated section and between other keys of its own section, so
// reads and edits must pick the right section and leave the neighbours alone.
QByteArray fileWith(const QString &value)
{
    return "[Altro]\nChiave=uno\n\n[Accesso]\nValore=" + value.toLatin1() + "\nExtra=due\n";
}
}

class TestPassword : public QObject
{
    Q_OBJECT
private slots:
    // Each input character yields exactly two upper-case hex digits, so empty maps to empty and
    // one character maps to two digits.
    void scrambleKnownValues_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("hex");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("one character") << "A"
                                       << "7A";
        QTest::newRow("digit") << "0"
                               << "0B";
        QTest::newRow("word") << "ROSSI" << Rossi;
        QTest::newRow("initial password") << "ACCESSO" << Accesso;
        QTest::newRow("letters and digits") << "PASSWORD123"
                                            << "6B096521C3B23F2F2A67A7";
        // Accented Latin-1 capitals still take one byte each: three characters give six digits.
        QTest::newRow("western accents") << "ÀÈÌ"
                                         << "FBDF96";
    }
    // Checks both directions, and that unscramble accepts lower-case digits as well as the
    // upper-case ones that scramble produces.
    void scrambleKnownValues()
    {
        QFETCH(QString, plain);
        QFETCH(QString, hex);
        QCOMPARE(Crypt::scramble(plain), hex);
        QCOMPARE(Crypt::unscramble(hex), plain);
        QCOMPARE(Crypt::unscramble(hex.toLower()), plain);
    }

    // Every character code from 1 to 255, plus a 300-character run, must survive scramble followed
    // by unscramble unchanged.
    void roundTrip()
    {
        QString all;
        for (int c = 1; c < 256; ++c)
            all += QChar(c);
        const QString texts[] = {all, QString(300, QLatin1Char('Z')), QStringLiteral("A1B2C3 D4")};
        for (const QString &t : texts)
            QCOMPARE(Crypt::unscramble(Crypt::scramble(t)), t);
    }

    void unscrambleEdges_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("plain");
        // A lone trailing digit is dropped rather than failing, even when it is not hexadecimal;
        // only complete pairs are checked.
        QTest::newRow("odd last digit ignored") << Rossi + "7" << true << "ROSSI";
        QTest::newRow("odd non-hex last digit ignored") << "7AZ" << true << "A";
        QTest::newRow("letter past F") << "7G" << false << "";
        // A bad pair after valid ones fails the whole result instead of returning the part already
        // decoded.
        QTest::newRow("non-hex pair after good ones") << Rossi.left(4) + "X1" << false << "";
        QTest::newRow("blank inside") << "7A 30" << false << "";
        // Blanks inside the text and a leading sign are both rejected.
        QTest::newRow("sign") << "-1" << false << "";
    }
    // When ok is false, only the empty optional is checked and plain goes unused.
    void unscrambleEdges()
    {
        QFETCH(QString, hex);
        QFETCH(bool, ok);
        QFETCH(QString, plain);
        const std::optional<QString> got = Crypt::unscramble(hex);
        QCOMPARE(got.has_value(), ok);
        if (ok)
            QCOMPARE(*got, plain);
    }

    // A missing file, section or key is not an error: each reads as Ok with an empty password.
    // Only a value that fails to unscramble gives NotHex.
    void readStored_data()
    {
        QTest::addColumn<QByteArray>("content");   // null: no file
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("password");
        QTest::newRow("no file") << QByteArray() << int(ReadStatus::Ok) << "";
        QTest::newRow("no section") << QByteArray("[Altro]\nValore=7A\n") << int(ReadStatus::Ok) << "";
        QTest::newRow("no value") << QByteArray("[Accesso]\nAltro=7A\n") << int(ReadStatus::Ok) << "";
        QTest::newRow("among others") << fileWith(Rossi) << int(ReadStatus::Ok) << "ROSSI";
        // CR LF endings and blanks around the key, the '=' and the value are all tolerated.
        QTest::newRow("CR LF and blanks") << QByteArray("[Accesso]\r\n  Valore = 691B31958B \r\n")
                                          << int(ReadStatus::Ok) << "ROSSI";
        // The decoded password is trimmed as well, so a stored value with blanks around ROSSI
        // still reads as ROSSI.
        QTest::newRow("stored blanks trimmed") << Crypt::scramble(" ROSSI ").toLatin1().prepend("[Accesso]\nValore=")
                                               << int(ReadStatus::Ok) << "ROSSI";
        // A UTF-8 byte-order mark is skipped, and bare CR line ends split lines.
        QTest::newRow("byte-order mark, CR line ends") << QByteArray("\xEF\xBB\xBF[Accesso]\rValore=691B31958B\r")
                                                       << int(ReadStatus::Ok) << "ROSSI";
        // Section and key names match regardless of case, and double quotes around the value are
        // stripped.
        QTest::newRow("quoted, other case") << QByteArray("[ACCESSO]\nvalore= \"691B31958B\"\n")
                                            << int(ReadStatus::Ok) << "ROSSI";
        // A line starting with ';' is a comment, so the key counts as absent.
        QTest::newRow("commented out") << QByteArray("[Accesso]\n;Valore=691B31958B\n")
                                       << int(ReadStatus::Ok) << "";
        QTest::newRow("not hexadecimal") << fileWith("69ZZ31") << int(ReadStatus::NotHex) << "";
    }
    // Only a null array means no file; an empty but non-null array would still create one.
    void readStored()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, status);
        QFETCH(QString, password);
        QTemporaryDir dir;
        const QString path = dir.filePath(PasswordFile::FileName);
        if (!content.isNull())
            QVERIFY(writeAll(path, content));
        const PasswordFile::Stored stored = PasswordFile::read(path);
        QCOMPARE(int(stored.status), status);
        QCOMPARE(stored.password, password);
    }

    // A directory at the file's path cannot be read as a file. read reports Unreadable, and login
    // and change both turn it into ReadError, unlike a missing file.
    void unreadableFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(PasswordFile::FileName);
        QVERIFY(QDir().mkdir(path));   // a folder where the file should be
        QCOMPARE(PasswordFile::read(path).status, ReadStatus::Unreadable);
        QCOMPARE(PasswordFile::login(path, "ROSSI"), LoginResult::ReadError);
        QCOMPARE(PasswordFile::change(path, "ROSSI", "NUOVA", "NUOVA"), ChangeResult::ReadError);
    }

    void login_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("result");
        const QByteArray rossi = fileWith(Rossi);
        QTest::newRow("capitals") << rossi << "ROSSI" << int(LoginResult::Admitted);
        // The typed entry is trimmed and matched without regard to ASCII case.
        QTest::newRow("small letters") << rossi << "rossi" << int(LoginResult::Admitted);
        QTest::newRow("mixed case, blanks around") << rossi << "  RoSsI\t" << int(LoginResult::Admitted);
        // The whole password must match; a prefix is refused.
        QTest::newRow("prefix only") << rossi << "ROSS" << int(LoginResult::WrongPassword);
        QTest::newRow("blank inside") << rossi << "RO SSI" << int(LoginResult::WrongPassword);
        QTest::newRow("blanks only") << rossi << "   " << int(LoginResult::WrongPassword);
        // With no file the stored password is empty, yet an empty entry is still WrongPassword.
        // The same holds for an empty stored value.
        QTest::newRow("no file, empty entry") << QByteArray() << "" << int(LoginResult::WrongPassword);
        QTest::newRow("no file") << QByteArray() << "ROSSI" << int(LoginResult::WrongPassword);
        QTest::newRow("empty value, empty entry") << QByteArray("[Accesso]\nValore=\n") << " "
                                                  << int(LoginResult::WrongPassword);
        // A stored value that is not hexadecimal becomes ReadError rather than WrongPassword.
        QTest::newRow("not hexadecimal") << fileWith("7Q") << "ROSSI"
                                         << int(LoginResult::ReadError);
        // Lower-case accented letters do not match their stored capitals, while typing the
        // capitals does.
        QTest::newRow("accents are not folded") << fileWith("FBDF96") << "àèì" << int(LoginResult::WrongPassword);
        QTest::newRow("accents as stored") << fileWith("FBDF96") << "ÀÈÌ" << int(LoginResult::Admitted);
    }
    void login()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, typed);
        QFETCH(int, result);
        QTemporaryDir dir;
        const QString path = dir.filePath(PasswordFile::FileName);
        if (!content.isNull())
            QVERIFY(writeAll(path, content));
        QCOMPARE(int(PasswordFile::login(path, typed)), result);
    }

    void refusedChangeLeavesFile_data()
    {
        QTest::addColumn<QString>("oldTyped");
        QTest::addColumn<QString>("newTyped");
        QTest::addColumn<QString>("confirmTyped");
        QTest::addColumn<int>("result");
        QTest::newRow("old wrong") << "BIANCHI"
                                   << "NUOVA"
                                   << "NUOVA" << int(ChangeResult::OldPasswordWrong);
        // The old entry matches ignoring case, but the new password and its confirmation must be
        // identical including case.
        QTest::newRow("confirmation differs in case") << "rossi"
                                                      << "Nuova"
                                                      << "nuova"
                                                      << int(ChangeResult::NotConfirmed);
        QTest::newRow("confirmation differs") << "ROSSI"
                                              << "NUOVA"
                                              << "NUOVE" << int(ChangeResult::NotConfirmed);
        // A new password that trims to nothing, or an empty old entry, gives Incomplete.
        QTest::newRow("new blank") << "ROSSI"
                                   << "  "
                                   << "  " << int(ChangeResult::Incomplete);
        QTest::newRow("old blank") << ""
                                   << "NUOVA"
                                   << "NUOVA" << int(ChangeResult::Incomplete);
        // One character more than the MaxLength accepted in changeKeepsOtherContent is refused as
        // TooLong.
        QTest::newRow("256 characters") << "ROSSI" << QString(256, 'a') << QString(256, 'a')
                                        << int(ChangeResult::TooLong);
        // The euro sign, which Latin-1 lacks, must be refused rather than stored.
        QTest::newRow("euro sign") << "ROSSI"
                                   << "CASSA€"
                                   << "CASSA€" << int(ChangeResult::UnstorableCharacter);
    }
    // Beyond the result, the file's bytes must be unchanged and the folder must hold no other
    // file, so a refusal may leave no temporary copy behind.
    void refusedChangeLeavesFile()
    {
        QFETCH(QString, oldTyped);
        QFETCH(QString, newTyped);
        QFETCH(QString, confirmTyped);
        QFETCH(int, result);
        QTemporaryDir dir;
        const QString path = dir.filePath(PasswordFile::FileName);
        QVERIFY(writeAll(path, fileWith(Rossi)));
        QCOMPARE(int(PasswordFile::change(path, oldTyped, newTyped, confirmTyped)), result);
        QCOMPARE(readAll(path), fileWith(Rossi));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{PasswordFile::FileName});
    }

    void readsFileAfresh()
    {
        // Another computer sharing the folder may replace the file with one of the same size
        // and, on coarse clocks, the same time stamp: the next login must still see it.
        QTemporaryDir dir;
        const QString path = dir.filePath(PasswordFile::FileName);
        QVERIFY(writeAll(path, fileWith(Rossi)));
        const QDateTime stamp = QFileInfo(path).lastModified();
        QCOMPARE(PasswordFile::login(path, "ROSSI"), LoginResult::Admitted);
        // VERDI has as many letters as ROSSI, so the rewritten file has the same size. Restoring
        // the old time stamp then leaves size and time unchanged, and only rereading the content
        // can admit VERDI.
        QVERIFY(writeAll(path, fileWith(Crypt::scramble("VERDI"))));
        QFile same(path);
        QVERIFY(same.open(QIODevice::ReadWrite));
        QVERIFY(same.setFileTime(stamp, QFileDevice::FileModificationTime));
        same.close();
        QCOMPARE(PasswordFile::login(path, "VERDI"), LoginResult::Admitted);
    }

    void changeKeepsOtherContent()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(PasswordFile::FileName);
        QVERIFY(writeAll(path, fileWith(Rossi)));
        // This permission set is checked again at the end to show that the change kept the file's
        // mode.
        const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                          | QFileDevice::WriteUser | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(path, mode));

        const QString longest(PasswordFile::MaxLength, QLatin1Char('x'));
        // Blanks around all three entries are trimmed, and the old entry matches in any case. The
        // new password is stored upper-cased, as the check on the raw value below shows.
        QCOMPARE(PasswordFile::change(path, " rossi ", " Verdi ", " Verdi "), ChangeResult::Changed);
        QCOMPARE(PasswordFile::login(path, "VERDI"), LoginResult::Admitted);
        QCOMPARE(PasswordFile::login(path, "ROSSI"), LoginResult::WrongPassword);
        QCOMPARE(PasswordFile::change(path, "verdi", "NERI1", "NERI1"), ChangeResult::Changed);
        QCOMPARE(PasswordFile::login(path, "neri1"), LoginResult::Admitted);
        // MaxLength characters are accepted, unlike the 256-character row that is refused.
        QCOMPARE(PasswordFile::change(path, "NERI1", longest, longest), ChangeResult::Changed);
        QCOMPARE(PasswordFile::login(path, longest), LoginResult::Admitted);

        // QSettings is an independent parser, used here to confirm that the unrelated keys
        // survived the changes.
        QSettings ini(path, QSettings::IniFormat);
        QCOMPARE(ini.value("Altro/Chiave").toString(), QString("uno"));
        QCOMPARE(ini.value("Accesso/Extra").toString(), QString("due"));
        QCOMPARE(ini.value("Accesso/Valore").toString(), Crypt::scramble(longest.toUpper()));
        QCOMPARE(QFile::permissions(path), mode);
        // No temporary file may remain next to the password file after the three changes.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{PasswordFile::FileName});
    }

    // Setting the value changes its bytes and nothing else of a file other programs share.
    void editInPlace_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // Only the text after the '=' changes. Blanks around '=', CR LF endings, the comment line,
        // backslashes and a key containing spaces must come through byte for byte.
        const QByteArray shared =
            "; condiviso\r\n[Percorsi]\r\nChiave Con Spazi = C:\\Programmi\\Veltaro\r\n"
            "Fattore=1,5\r\n\r\n[Accesso]\r\nValore = 7A30\r\n\r\n[Altro]\r\nx=1\r\n";
        QByteArray sharedAfter = shared;
        sharedAfter.replace("Valore = 7A30", "Valore = NEW");
        QTest::newRow("CR LF, comments, blanks, backslashes") << shared << sharedAfter;
        // A missing key is inserted after the section's last entry, before the blank line, using
        // the file's CR LF ending.
        QTest::newRow("key missing: end of its section")
            << QByteArray("[Accesso]\r\nAltro=1\r\n\r\n[Zeta]\r\n")
            << QByteArray("[Accesso]\r\nAltro=1\r\nValore=NEW\r\n\r\n[Zeta]\r\n");
        // A missing section is appended at the end. A line end is first added after the
        // unterminated last line, and the new lines use LF.
        QTest::newRow("section missing, no last line end")
            << QByteArray("[Zeta]\nk=v") << QByteArray("[Zeta]\nk=v\n[Accesso]\nValore=NEW\n");
        QTest::newRow("empty file") << QByteArray("") << QByteArray("[Accesso]\nValore=NEW\n");
        // The byte-order mark and the quotes are kept around the new value, and names are matched
        // ignoring case.
        QTest::newRow("byte-order mark, quotes, other case")
            << QByteArray("\xEF\xBB\xBF[accesso]\nVALORE=\"OLD\"\n")
            << QByteArray("\xEF\xBB\xBF[accesso]\nVALORE=\"NEW\"\n");
        // Every occurrence of the key inside the section is replaced, with bare CR endings
        // preserved.
        QTest::newRow("CR only, repeated key") << QByteArray("[Accesso]\rValore=A\rValore=B\r")
                                               << QByteArray("[Accesso]\rValore=NEW\rValore=NEW\r");
        // The same key in another section stays untouched, and the value is appended under the
        // empty target section.
        QTest::newRow("same key elsewhere untouched")
            << QByteArray("[Altro]\nValore=A\n[Accesso]\n")
            << QByteArray("[Altro]\nValore=A\n[Accesso]\nValore=NEW\n");
    }
    void editInPlace()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QCOMPARE(IniText::withValue(before, "Accesso", "Valore", "NEW"), after);
        // value must read back what withValue wrote, with any quotes removed.
        QCOMPARE(IniText::value(after, "Accesso", "Valore"), QByteArray("NEW"));
    }

    void changeKeepsForeignBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(PasswordFile::FileName);
        const QByteArray before = "; scritto da un altro programma\r\n[Percorsi]\r\n"
                                  "Chiave Con Spazi=C:\\Programmi\\Veltaro\r\n[Accesso]\r\nValore="
                                  + Rossi.toLatin1() + "\r\nFattore=1,5\r\n";
        QVERIFY(writeAll(path, before));
        // change relies on the same byte-level edit, so only the scrambled value's bytes may
        // differ.
        QCOMPARE(PasswordFile::change(path, "rossi", "verdi", "verdi"), ChangeResult::Changed);
        QByteArray expected = before;
        // The old and new scrambled values have equal length and appear once, so a plain byte
        // replace builds the expected file.
        expected.replace(Rossi.toLatin1(), Crypt::scramble("VERDI").toLatin1());
        QCOMPARE(readAll(path), expected);
        QCOMPARE(PasswordFile::login(path, "Verdi"), LoginResult::Admitted);
    }

    void changeCreatesMissingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(PasswordFile::FileName);
        // With no file the stored password is empty, and an empty old entry is refused.
        QCOMPARE(PasswordFile::change(path, "", "ACCESSO", "ACCESSO"), ChangeResult::Incomplete);
        QString error;
        // write stores a password directly, without the old-password check. With no file, it
        // produces exactly initialContent().
        QVERIFY(PasswordFile::write(path, "ACCESSO", &error));
        QCOMPARE(readAll(path), PasswordFile::initialContent());
    }

    void deliveredFile()
    {
        // The build-defined resource folder holds the shipped file, which must equal
        // initialContent().
        const QString path = QStringLiteral(VELTARO_RESOURCES "/") + PasswordFile::FileName;
        QCOMPARE(readAll(path), PasswordFile::initialContent());
        QCOMPARE(PasswordFile::initialContent(), "[Accesso]\nValore=" + Accesso.toLatin1() + "\n");
        // The lower-cased initial password still admits, since login ignores ASCII case.
        QCOMPARE(PasswordFile::login(path, QString(PasswordFile::InitialPassword).toLower()),
                 LoginResult::Admitted);
    }

    void fullDiskKeepsOldFile()
    {
        // A 64k file system is small enough to fill quickly.
        ScratchMount mount("64k");
        if (!mount.ok())
            QSKIP("cannot mount a scratch file system here");
        const QString path = mount.path() + "/" + PasswordFile::FileName;
        QVERIFY(writeAll(path, fileWith(Rossi)));
        {
            QFile filler(mount.path() + "/filler");
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'f');
            // Unbuffered 4096-byte blocks are written until a write falls short. The filler is
            // closed when its scope ends.
            while (filler.write(block) == block.size()) {
            }
        }
        // The probe confirms that no space is left, and is then removed so it does not count in
        // the final listing.
        QVERIFY(!writeAll(mount.path() + "/probe", "x"));   // really full
        QFile::remove(mount.path() + "/probe");

        QString error;
        // A failed write must return false with a non-empty error, and change must report it as
        // WriteError.
        QVERIFY(!PasswordFile::write(path, "VERDI", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(PasswordFile::change(path, "ROSSI", "VERDI", "VERDI"), ChangeResult::WriteError);
        QCOMPARE(readAll(path), fileWith(Rossi));
        QCOMPARE(PasswordFile::login(path, "ROSSI"), LoginResult::Admitted);
        // Hidden files are listed too, so a leftover hidden temporary file would also fail the
        // comparison.
        QStringList left = QDir(mount.path()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QCOMPARE(left, QStringList({"filler", PasswordFile::FileName}));
    }

    void readOnlyFolderKeepsOldFile()
    {
        ScratchMount mount("1M");
        if (!mount.ok())
            QSKIP("cannot mount a scratch file system here");
        const QString path = mount.path() + "/" + PasswordFile::FileName;
        QVERIFY(writeAll(path, fileWith(Rossi)));
        // Once the whole mount is read-only, no file in it can be created or replaced.
        QVERIFY(mount.makeReadOnly());
        QCOMPARE(PasswordFile::change(path, "ROSSI", "VERDI", "VERDI"), ChangeResult::WriteError);
        QCOMPARE(readAll(path), fileWith(Rossi));
        QCOMPARE(PasswordFile::login(path, "rossi"), LoginResult::Admitted);
    }

    void messages()
    {
        using PasswordFile::message;
        // Admitted carries no message, so its kind is None.
        QCOMPARE(message(LoginResult::Admitted).kind, MessageKind::None);
        QCOMPARE(message(LoginResult::WrongPassword).kind, MessageKind::Warning);
        QCOMPARE(message(LoginResult::WrongPassword).text, QString("Attenzione: password errata."));
        // A read error is a Notice rather than a Warning.
        QCOMPARE(message(LoginResult::ReadError).kind, MessageKind::Notice);
        QCOMPARE(message(LoginResult::ReadError).text,
                 QString("Attenzione: si è verificato un errore durante la procedura di lettura della "
                         "password. Si consiglia di reinstallare il software."));
        QCOMPARE(message(ChangeResult::Changed).text, QString("Modifica della password completata con successo."));
        QCOMPARE(message(ChangeResult::OldPasswordWrong).text, QString("Attenzione: vecchia password errata."));
        QCOMPARE(message(ChangeResult::NotConfirmed).text,
                 QString("Attenzione: la nuova password non è stata confermata correttamente. E' "
                         "necessario reinserire entrambi i valori."));
        const QString failed("Attenzione: si è verificato un errore durante la procedura di modifica della "
                             "password. Si consiglia di reinstallare il software.");
        // Write and read failures during a change share one text.
        QCOMPARE(message(ChangeResult::WriteError).text, failed);
        QCOMPARE(message(ChangeResult::ReadError).text, failed);
        QCOMPARE(message(ChangeResult::TooLong).kind, MessageKind::Warning);
        // The TooLong text must state the 255 limit.
        QVERIFY(message(ChangeResult::TooLong).text.contains("255"));
    }
};

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestPassword)
#include "TestPassword.moc"
