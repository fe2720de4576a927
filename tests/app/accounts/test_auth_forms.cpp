/*
 * Tests the field rules used by the log-in, sign-up and forgot-password sheets, and the texts that
 * their keys and the server's error codes resolve to. Each rule returns a translation key naming
 * the problem, or an empty string when the value passes. Data-driven slots feed each rule rows of
 * inputs with their expected keys. The sheet tests show that a sheet runs all of its rules at once
 * on submit and keeps one key per field, which AppTranslations then turns into English. The last
 * slot checks that every auth. and user. key in the English table also has an Arabic text.
 */
#include "controllers/AuthController.h"
#include "screens/auth/AuthFormRules.h"
#include "screens/auth/ForgotPasswordBottomSheetState.h"
#include "screens/auth/LoginBottomSheetState.h"
#include "screens/auth/SignupBottomSheetState.h"
#include "translations/AppTranslations.h"

#include <QtTest>

// The sheets' field rules and the texts of the account errors.
class AuthFormsTest : public QObject {
    Q_OBJECT
private slots:
    // Sets the locale to en_US once for the whole run, so every AppTranslations::tr call below
    // resolves keys to the English texts the rows compare against.
    void initTestCase() { AppTranslations::setCurrentLocale(QLocale(QStringLiteral("en_US"))); }

    // Each row pairs an address with the key authrules::email must return; an empty key means the
    // address passes. The rows show that the rule neither trims nor ignores whitespace. It accepts
    // quoted local parts and bracketed IP domains, and it wants a top label of at least two
    // letters with no digits.
    void emailRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << "" << "auth.email_required";
        QTest::newRow("plain") << "sara@example.com" << "";
        QTest::newRow("dotted local part, sub-domains") << "sara.k@mail.example.co" << "";
        QTest::newRow("plus and hyphen") << "sara+diet@my-mail.io" << "";
        QTest::newRow("quoted local part") << "\"sara k\"@example.com" << "";
        QTest::newRow("bracketed address") << "sara@[192.168.1.20]" << "";
        QTest::newRow("trailing space") << "sara@example.com " << "auth.email_invalid";
        QTest::newRow("leading space") << " sara@example.com" << "auth.email_invalid";
        QTest::newRow("no at sign") << "sara.example.com" << "auth.email_invalid";
        QTest::newRow("no domain dot") << "sara@example" << "auth.email_invalid";
        QTest::newRow("one-letter top label") << "sara@example.c" << "auth.email_invalid";
        QTest::newRow("digits in top label") << "sara@example.c0m" << "auth.email_invalid";
        QTest::newRow("double dot") << "sara..k@example.com" << "auth.email_invalid";
        QTest::newRow("comma") << "sa,ra@example.com" << "auth.email_invalid";
        QTest::newRow("two at signs") << "sara@@example.com" << "auth.email_invalid";
        QTest::newRow("no-break space") << QString("sara\u00A0k@example.com") << "auth.email_invalid";
    }
    void emailRule()
    {
        QFETCH(QString, text);
        // QTEST compares the returned key with the row's key column by name, so only the input
        // needs a QFETCH.
        QTEST(authrules::email(text), "key");
    }

    // One password is checked by both sheets' rules. Log-in only requires some text, while sign-up
    // also requires at least six characters. So "12345" passes log-in but fails sign-up, and
    // "123456" passes both.
    void passwordRules_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("signup");
        QTest::newRow("empty") << "" << "auth.password_required" << "auth.password_required";
        QTest::newRow("one character: log-in leaves it to the server") << "x" << "" << "auth.password_min_length";
        QTest::newRow("five") << "12345" << "" << "auth.password_min_length";
        QTest::newRow("six") << "123456" << "" << "";
    }
    void passwordRules()
    {
        QFETCH(QString, password);
        QTEST(authrules::loginPassword(password), "login");
        QTEST(authrules::signupPassword(password), "signup");
    }

    void confirmationAndName()
    {
        // The confirmation is checked for presence first, then for an exact, case-sensitive match,
        // so "Secret12" against "secret12" gives the mismatch key.
        QCOMPARE(authrules::confirmPassword("secret12", ""), QString("auth.confirm_password_required"));
        QCOMPARE(authrules::confirmPassword("secret12", "Secret12"), QString("auth.passwords_not_match"));
        QCOMPARE(authrules::confirmPassword("secret12", "secret12"), QString());
        QCOMPARE(authrules::name(""), QString("auth.name_required"));
        // The name is trimmed before the required check, so spaces and tabs alone count as empty.
        QCOMPARE(authrules::name(" \t "), QString("auth.name_required"));
        QCOMPARE(authrules::name("Sara"), QString());
    }

    // The bound of the name check: 60 UTF-16 units once trimmed.
    void nameLength_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("60") << QString(60, 'a') << "";
        QTest::newRow("61") << QString(61, 'a') << "auth.name_too_long";
        QTest::newRow("60 between spaces") << "  " + QString(60, 'a') + "  " << "";
        // Each of these emoji takes a surrogate pair: 30 of them are exactly 60 units and pass,
        // while 31 are 62 units and fail.
        QTest::newRow("30 emoji are 60 units") << QString("😀").repeated(30) << "";
        QTest::newRow("31 emoji") << QString("😀").repeated(31) << "auth.name_too_long";
        // 1 << 20 is 1,048,576 characters; even that size yields only the same too-long key.
        QTest::newRow("a megabyte") << QString(1 << 20, 'a') << "auth.name_too_long";
    }
    void nameLength()
    {
        QFETCH(QString, name);
        QTEST(authrules::name(name), "key");
        // The sheet gets otherwise valid fields, so its validate() result hangs on the name alone:
        // it is true exactly when the rule returned no key, and nameError then holds that same
        // key.
        SignupBottomSheetState signup;
        signup.setFields(name, "sara@example.com", "secret12", "secret12");
        QFETCH(QString, key);
        QCOMPARE(signup.validate(), key.isEmpty());
        QCOMPARE(signup.nameError(), key);
    }

    // The sheets run every rule at once on submit and call nothing when one fails.
    void sheetsValidateOnSubmit()
    {
        LoginBottomSheetState login;
        // The trailing space makes the address invalid, and the password is never set; both errors
        // appear after one submit, so the sheet does not stop at the first failing field.
        login.setEmail("sara@example.com ");
        QVERIFY(!login._handleLogin());
        QCOMPARE(login.emailError(), QString("auth.email_invalid"));
        QCOMPARE(login.passwordError(), QString("auth.password_required"));
        QCOMPARE(AppTranslations::tr(login.emailError()), QString("Please enter a valid email"));

        SignupBottomSheetState signup;
        // Password and confirmation match, so only the empty name and the five-character password
        // fail; the confirmation error stays empty because its rule only looks at presence and
        // equality.
        signup.setFields("", "sara@example.com", "12345", "12345");
        QVERIFY(!signup._handleSignup());
        QCOMPARE(signup.nameError(), QString("auth.name_required"));
        QCOMPARE(signup.emailError(), QString());
        QCOMPARE(AppTranslations::tr(signup.passwordError()), QString("Password must be at least 6 characters"));
        QCOMPARE(signup.confirmPasswordError(), QString());
        signup.setFields("Sara", "sara@example.com", "secret12", "Secret12");
        // validate() runs the same checks without submitting; the case difference in the
        // confirmation alone is enough to fail it.
        QVERIFY(!signup.validate());
        QCOMPARE(AppTranslations::tr(signup.confirmPasswordError()), QString("Passwords do not match"));

        ForgotPasswordBottomSheetState forgot;
        // A fresh sheet has an empty email, which gives the required key rather than the invalid
        // one.
        QVERIFY(!forgot._handleResetPassword());
        QCOMPARE(AppTranslations::tr(forgot.emailError()), QString("Please enter your email"));
        QCOMPARE(AppTranslations::tr("auth.name_too_long"), QString("Name is too long (60 characters max)."));
        forgot.setEmail("sara@example.com");
        QVERIFY(forgot.validate());
        QCOMPARE(forgot.emailError(), QString());
    }

    // Each row gives a server error code and the English texts its two mappings must reach.
    // authErrorKey has a text for each known code and a generic text for anything else, the empty
    // code included. resetErrorKey keeps only the not-found and invalid-email texts and turns
    // every other code into its own reset-failure text.
    void errorCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("reset");
        QTest::newRow("user-not-found") << "user-not-found" << "No account found with this email"
                                        << "No account found with this email";
        QTest::newRow("wrong-password") << "wrong-password" << "Incorrect password" << "Error sending password reset link";
        QTest::newRow("email-already-in-use") << "email-already-in-use" << "Email is already in use"
                                              << "Error sending password reset link";
        QTest::newRow("invalid-email") << "invalid-email" << "Invalid email address" << "Invalid email address";
        QTest::newRow("weak-password") << "weak-password" << "Password is too weak" << "Error sending password reset link";
        QTest::newRow("other") << "operation-not-allowed" << "Something went wrong. Please try again"
                               << "Error sending password reset link";
        QTest::newRow("empty") << "" << "Something went wrong. Please try again" << "Error sending password reset link";
    }
    void errorCodes()
    {
        QFETCH(QString, code);
        QTEST(AppTranslations::tr(AuthController::authErrorKey(code)), "english");
        QTEST(AppTranslations::tr(AuthController::resetErrorKey(code)), "reset");
    }

    // Every key the accounts screens use has both an English and an Arabic text.
    void textsInBothLanguages()
    {
        // Both tables are read whole by locale name; only the English one decides which keys must
        // exist, limited to the auth. and user. prefixes.
        const auto en = AppTranslations::table("en_US");
        const auto ar = AppTranslations::table("ar_SA");
        QStringList keys;
        for (auto it = en.cbegin(); it != en.cend(); ++it)
            if (it.key().startsWith("auth.") || it.key().startsWith("user.")) keys << it.key();
        // A floor on the count keeps the loop below from passing vacuously if the filter or the
        // English table stops yielding keys.
        QVERIFY(keys.size() > 40);
        // QVERIFY2 prints the key that lacks an Arabic text, so a failure names the missing entry.
        for (const QString &key : keys) QVERIFY2(ar.contains(key), qPrintable(key));
        // lookup takes an explicit locale, so it reads the Arabic table even though initTestCase
        // set English for tr.
        QCOMPARE(AppTranslations::lookup("auth.passwords_not_match", QLocale("ar_SA")), QString("كلمات المرور غير متطابقة"));
    }
};

QTEST_GUILESS_MAIN(AuthFormsTest)
#include "test_auth_forms.moc"
