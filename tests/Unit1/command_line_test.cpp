// The command line as tables: each URL form and option, good and bad, with the
// settings it gives or the problem it names.
#include "Unit1/command_line.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <sstream>

#include "Unit1/server_url.h"

namespace unit1 {
namespace {

constexpr const char* kFingerprint =
    "01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:"
    "EF";

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

  QString File(const QString& name, const QByteArray& bytes) {
    const QString path = folder_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  TCommandLine Parse(const QStringList& arguments, const std::string& input = "") {
    std::istringstream standard_input(input);
    return ParseCommandLine(QStringList{"ircclient"} + arguments, standard_input);
  }

  QTemporaryDir folder_;
};

struct GoodCase {
  QStringList arguments;
  std::function<void(TStartSettings&)> expected;  // changes to the defaults
};

// A URL connects at start, joins its channel once Join is enabled, and fills
// the identity; options override the URL's parts.
TEST_F(CommandLineTest, GoodUrlsAndOptionsGiveTheirSettings) {
  const auto at = [](TStartSettings& s, const char* server, const char* port, bool tls = false) {
    s.Server = server;
    s.Port = port;
    s.Tls = tls;
    s.Connect = true;
  };
  const GoodCase cases[] = {
      {{}, [](TStartSettings&) {}},
      {{"irc://irc.example.org"}, [&](TStartSettings& s) { at(s, "irc.example.org", "6667"); }},
      {{"ircs://IRC.Example.org/"},
       [&](TStartSettings& s) { at(s, "irc.example.org", "6697", true); }},
      {{"irc://Bob:s3cret@127.0.0.1:7000/beginner"},
       [&](TStartSettings& s) {
         at(s, "127.0.0.1", "7000");
         s.Channel = "#beginner";
         s.JoinOnConnect = true;
         s.Identity.NickName = "Bob";
         s.Identity.Password = "s3cret";
       }},
      {{"irc://h/%23beginner"},
       [&](TStartSettings& s) {
         at(s, "h", "6667");
         s.Channel = "#beginner";
         s.JoinOnConnect = true;
       }},
      {{"irc://h/#beginner"},
       [&](TStartSettings& s) {
         at(s, "h", "6667");
         s.Channel = "#beginner";
         s.JoinOnConnect = true;
       }},
      {{"irc://h:1/&local"},
       [&](TStartSettings& s) {
         at(s, "h", "1");
         s.Channel = "&local";
         s.JoinOnConnect = true;
       }},
      {{"irc://J%C3%B8rn@h/caf%C3%A9"},
       [&](TStartSettings& s) {
         at(s, "h", "6667");
         s.Channel = "#caf\xC3\xA9";
         s.JoinOnConnect = true;
         s.Identity.NickName = "J\xC3\xB8rn";
       }},
      {{"irc://Ann@h:7000/a", "--nick", "Bob", "--port", "7001", "--channel", "#b", "--tls"},
       [&](TStartSettings& s) {
         at(s, "h", "7001", true);
         s.Channel = "#b";
         s.JoinOnConnect = true;
         s.Identity.NickName = "Bob";
       }},
      {{"--nick", "Bob", "--user", "bob", "--channel", "test", "--tls"},
       [](TStartSettings& s) {
         s.Identity.NickName = "Bob";
         s.Identity.UserName = "bob";
         s.Channel = "#test";
         s.Tls = true;
       }},
      {{"--connect", "--channel", "+modeless"},
       [](TStartSettings& s) {
         s.Connect = true;
         s.Channel = "+modeless";
         s.JoinOnConnect = true;
       }},
      {{"--sasl", "EXTERNAL"},
       [](TStartSettings& s) {
         s.Identity.Registration = TRegistrationKind::rkSasl;
         s.Identity.SaslMechanism = TSaslMechanism::smExternal;
       }},
      {{"--register", "manual", "--sasl", "plain", "--sasl-account", "acc"},
       [](TStartSettings& s) {
         s.Identity.Registration = TRegistrationKind::rkByHand;
         s.Identity.SaslAccount = "acc";
       }},
      {{"--trust", QString(kFingerprint).toLower(), "--trust", QString(kFingerprint).remove(':')},
       [](TStartSettings& s) {
         s.TrustedFingerprints = {kFingerprint, kFingerprint};
       }},
      {{"--script-interval", "250"}, [](TStartSettings& s) { s.Script.IntervalMs = 250; }},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const TCommandLine line = Parse(c.arguments);
    ASSERT_EQ(line.Action, TCommandLine::kStart) << line.Text;
    TStartSettings expected;
    c.expected(expected);
    EXPECT_EQ(line.Settings, expected);
  }
}

struct BadCase {
  QStringList arguments;
  std::string problem;
};

TEST_F(CommandLineTest, BadCommandLinesNameTheirProblem) {
  const BadCase cases[] = {
      {{"--bogus"}, "Unknown option 'bogus'."},
      {{"--nick"}, "Missing value after '--nick'."},
      {{"http://h"}, "Not an IRC URL: it must begin with irc:// or ircs://."},
      {{"irc.example.org"}, "Not an IRC URL: it must begin with irc:// or ircs://."},
      {{"irc:///beginner"}, "The URL names no server."},
      {{"irc://h:65536"}, "The URL's port is not a number from 1 to 65535."},
      {{"irc://h:0"}, "The URL's port is not a number from 1 to 65535."},
      {{"irc://h:66x7/"}, "The URL's port is not a number from 1 to 65535."},
      {{"irc://h%/"}, "The URL is malformed: Invalid hostname (contains invalid characters)."},
      {{"irc://h/a/b"}, "The URL's path holds more than a channel."},
      {{"irc://h/a#b"}, "The URL names two channels."},
      {{"irc://h/a?key=x"}, "The URL has a query (?…), which the client does not take."},
      {{"irc://h/a%20b"}, "The channel holds a blank, a comma or a control character."},
      {{"irc://h/a%0D%0AQUIT"}, "The channel holds a blank, a comma or a control character."},
      {{"irc://ni%20ck@h"}, "The nickname holds a blank."},
      {{"irc://[::1]:6667/"}, "The client does not reach IPv6 addresses yet: ::1."},
      {{"irc://a", "irc://b"}, "More than one URL."},
      {{"--port", "0"}, "The port must be a number from 1 to 65535: '0'."},
      {{"--port", "+7000"}, "The port must be a number from 1 to 65535: '+7000'."},
      {{"--channel", "a,b"}, "The channel holds a blank, a comma or a control character."},
      {{"--register", "automatic"}, "Unknown registration 'automatic': auto, sasl or manual."},
      {{"--sasl", "scram"}, "Unknown SASL mechanism 'scram': plain or external."},
      {{"--sasl", "plain"}, "SASL PLAIN needs a SASL account."},
      {{"--trust", QString(kFingerprint).chopped(1)},
       "Not a SHA-256 fingerprint (64 hex digits, colons allowed): '" +
           QString(kFingerprint).chopped(1).toStdString() + "'."},
      {{"--trust", QString(kFingerprint).replace('A', 'G')},
       "Not a SHA-256 fingerprint (64 hex digits, colons allowed): '" +
           QString(kFingerprint).replace('A', 'G').toStdString() + "'."},
      {{"--script-interval", "1s"},
       "The script interval must be a number from 0 to 3600000: '1s'."},
      {{"--password-file", "/nonexistent/pw"},
       "Cannot read the password file '/nonexistent/pw': No such file or directory."},
      {{"--script", "/nonexistent/s"},
       "Cannot read the script '/nonexistent/s': No such file or directory."},
      {{"--cert", "/nonexistent/c.pem"},
       "Cannot read the certificate '/nonexistent/c.pem': No such file or directory."},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const TCommandLine line = Parse(c.arguments);
    EXPECT_EQ(line.Action, TCommandLine::kRefuse);
    EXPECT_EQ(line.Text, c.problem);
  }
}

TEST_F(CommandLineTest, HelpAndVersionListEveryOption) {
  for (const char* help : {"-h", "--help"}) {
    const TCommandLine line = Parse({help});
    EXPECT_EQ(line.Action, TCommandLine::kShowHelp);
    for (const char* option : {"--nick NICK", "--trust SHA256", "--script-interval MS", "--tls"}) {
      EXPECT_NE(line.Text.find(option), std::string::npos) << option;
    }
  }
  EXPECT_EQ(Parse({"-v"}).Action, TCommandLine::kShowVersion);
  EXPECT_EQ(Parse({"--version"}).Text, "ircclient " IRC_VERSION "\n");
}

// Secrets come from files or standard input, first line only; a secret that
// cannot go out is refused without being repeated.
TEST_F(CommandLineTest, SecretsComeFromFilesAndAreNeverRepeated) {
  const QString password = File("pw", "Mossel\r\nsecond line\n");
  TCommandLine line = Parse({"--password-file", password, "--sasl", "plain", "--sasl-account",
                             "acc", "--sasl-password-file", "-"},
                            "sesame\nnext\n");
  ASSERT_EQ(line.Action, TCommandLine::kStart) << line.Text;
  EXPECT_EQ(line.Settings.Identity.Password, "Mossel");
  EXPECT_EQ(line.Settings.Identity.SaslPassword, "sesame");

  line = Parse({"--password-file", "-", "--sasl-password-file", "-"}, "one\ntwo\n");
  EXPECT_EQ(line.Settings.Identity.Password, "one");
  EXPECT_EQ(line.Settings.Identity.SaslPassword, "two");
  EXPECT_EQ(Parse({"--password-file", File("empty", "")}).Settings.Identity.Password, "");

  line = Parse({"--password-file", File("blank", "open sesame\n")});
  EXPECT_EQ(line.Text, "The server password holds a blank.");
  line = Parse({"irc://bob:open%0Asesame@h"});
  EXPECT_EQ(line.Text, "The server password holds a line end.");
  EXPECT_EQ(Parse({"irc://bob:sesame@h:99999"}).Text.find("sesame"), std::string::npos);
}

TEST_F(CommandLineTest, FilesAreReadAtStart) {
  const QString script = File("script", "JOIN #a\r\n\n# a comment\n \t\nPRIVMSG #a :hi\nMODE #a");
  const TCommandLine line = Parse({"--script", script, "--cert", File("c.pem", "x")});
  ASSERT_EQ(line.Action, TCommandLine::kStart) << line.Text;
  EXPECT_EQ(line.Settings.Script.Lines,
            (std::vector<TScriptLine>{{1, "JOIN #a"}, {5, "PRIVMSG #a :hi"}, {6, "MODE #a"}}));
  // Read at connect: the full path, whatever the folder then.
  EXPECT_TRUE(
      QDir::isAbsolutePath(QString::fromStdString(line.Settings.Identity.ClientCertificateFile)));
}

TEST_F(CommandLineTest, ABracketedIpv6LiteralIsTakenApart) {
  std::string problem;
  const auto url = ParseServerUrl("ircs://[2001:db8::1]:7000/%23beginner", problem);
  ASSERT_TRUE(url.has_value()) << problem;
  EXPECT_EQ(url->Host, "2001:db8::1");
  EXPECT_TRUE(url->Ipv6Literal);
  EXPECT_EQ(url->Port, 7000);
  EXPECT_EQ(url->Channel, "#beginner");
  EXPECT_FALSE(ParseServerUrl("irc://127.0.0.1", problem)->Ipv6Literal);
}

}  // namespace
}  // namespace unit1
