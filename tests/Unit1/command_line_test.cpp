// The command line as tables: each URL form and option, good and bad, with the
// settings it gives or the problem it names.
#include "Unit1/command_line.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sstream>

namespace unit1 {
namespace {

// Upper case, colons between the pairs, as the client shows fingerprints.
const QString kFingerprint = QString("01:23:45:67:89:AB:CD:EF:").repeated(4).chopped(1);

TCommandLine Parse(const QStringList& arguments, const std::string& input = "") {
  std::istringstream standard_input(input);
  return ParseCommandLine(QStringList{"ircclient"} + arguments, standard_input);
}

// What differs from the window's defaults, in a line.
std::string Summary(const TStartSettings& s) {
  const TIdentity defaults, &id = s.Identity;
  std::string text = s.Server.value_or("-") + " " + s.Port.value_or("-") + " " +
                     s.Channel.value_or("-") + (s.Tls ? " tls" : "") +
                     (s.Connect ? " connect" : "") + (s.JoinOnConnect ? " join" : "");
  if (id.NickName != defaults.NickName) text += " nick=" + id.NickName;
  if (id.UserName != defaults.UserName) text += " user=" + id.UserName;
  if (id.Password != defaults.Password) text += " pass=" + id.Password;
  if (id.SaslAccount != defaults.SaslAccount) text += " account=" + id.SaslAccount;
  text += " reg=" + std::to_string(int(id.Registration)) + std::to_string(int(id.SaslMechanism));
  for (const std::string& fingerprint : s.TrustedFingerprints) text += " trust=" + fingerprint;
  return text;
}

// A URL connects at start and joins its channel once Join is enabled; options
// override the URL's parts.
TEST(CommandLineTest, GoodUrlsAndOptionsGiveTheirSettings) {
  const std::pair<QStringList, std::string> cases[] = {
      {{}, "- - - reg=00"},
      {{"irc://irc.example.org"}, "irc.example.org 6667 - connect reg=00"},
      {{"ircs://IRC.Example.org/"}, "irc.example.org 6697 - tls connect reg=00"},
      {{"irc://Bob:s3cret@127.0.0.1:7000/beginner"},
       "127.0.0.1 7000 #beginner connect join nick=Bob pass=s3cret reg=00"},
      {{"irc://h/%23beginner"}, "h 6667 #beginner connect join reg=00"},
      {{"irc://h/#beginner"}, "h 6667 #beginner connect join reg=00"},
      {{"irc://h:1/&local"}, "h 1 &local connect join reg=00"},
      {{"ircs://[::1]:7000/"}, "::1 7000 - tls connect reg=00"},
      {{"irc://h", "--tls"}, "h 6697 - tls connect reg=00"},
      {{"irc://h:6667", "--tls"}, "h 6667 - tls connect reg=00"},
      {{"irc://J%C3%B8rn@h/caf%C3%A9"}, "h 6667 #caf\xC3\xA9 connect join nick=J\xC3\xB8rn reg=00"},
      {{"irc://Ann@h:7000/a", "--nick", "Bob", "--port", "7001", "--channel", "#b", "--tls"},
       "h 7001 #b tls connect join nick=Bob reg=00"},
      {{"--user", "bob", "--channel", "test", "--tls"}, "- - #test tls user=bob reg=00"},
      {{"--connect", "--channel", "+modeless"}, "- - +modeless connect join reg=00"},
      {{"--sasl", "EXTERNAL"}, "- - - reg=11"},
      {{"--register", "manual", "--sasl", "plain", "--sasl-account", "acc"},
       "- - - account=acc reg=20"},
      {{"--trust", kFingerprint.toLower().remove(':')},
       "- - - reg=00 trust=" + kFingerprint.toStdString()},
  };
  for (const auto& [arguments, summary] : cases) {
    const TCommandLine line = Parse(arguments);
    EXPECT_EQ(line.Action, TCommandLine::kStart) << line.Text;
    EXPECT_EQ(Summary(line.Settings), summary) << arguments.join(' ').toStdString();
  }
}

TEST(CommandLineTest, BadCommandLinesNameTheirProblem) {
  const std::string port = "The URL's port is not a number from 1 to 65535.";
  const std::string channel = "The channel holds a blank, a comma or a control character.";
  const QString short_one = kFingerprint.chopped(1);
  const std::pair<QStringList, std::string> cases[] = {
      {{"--bogus"}, "Unknown option 'bogus'."},
      {{"--nick"}, "Missing value after '--nick'."},
      {{"irc.example.org"}, "Not an IRC URL: it must begin with irc:// or ircs://."},
      {{"irc:///beginner"}, "The URL names no server."},
      // A refusal never repeats the password.
      {{"irc://bob:sesame@h:65536"}, port},
      {{"irc://bob:open%0Asesame@h"}, "The server password holds a line end."},
      {{"irc://bob:open%00sesame@h"}, "The server password holds a NUL character."},
      {{"irc://h:0"}, port},
      {{"irc://h%/"}, "The URL is malformed: Invalid hostname (contains invalid characters)."},
      {{"irc://h/a/b"}, "The URL's path holds more than a channel."},
      {{"irc://h/a#b"}, "The URL names two channels."},
      {{"irc://h/a?key=x"}, "The URL has a query (?…), which the client does not take."},
      {{"irc://h/a%0D%0AQUIT"}, channel},
      {{"--channel", "a,b"}, channel},
      {{"irc://ni%20ck@h"}, "The nickname holds a blank."},
      {{"irc://a", "irc://b"}, "More than one URL."},
      {{"--port", "+7000"}, "The port must be a number from 1 to 65535: '+7000'."},
      {{"--register", "automatic"}, "Unknown registration 'automatic': auto, sasl or manual."},
      {{"--sasl", "scram"}, "Unknown SASL mechanism 'scram': plain or external."},
      {{"--trust", short_one},
       "Not a SHA-256 fingerprint (64 hex digits, colons allowed): '" + short_one.toStdString() +
           "'."},
      {{"--script", "/x"}, "Cannot read the script '/x': No such file or directory."},
      {{"--cert", "/no/c.pem"},
       "Cannot read the certificate '/no/c.pem': No such file or directory."},
  };
  for (const auto& [arguments, problem] : cases) {
    const TCommandLine line = Parse(arguments);
    EXPECT_EQ(line.Action, TCommandLine::kRefuse);
    EXPECT_EQ(line.Text, problem) << arguments.join(' ').toStdString();
  }
}

// Files are read at start: secrets their first line (standard input for "-"),
// the script its lines.
TEST(CommandLineTest, FilesAreReadAtStart) {
  QTemporaryDir folder;
  const auto file = [&](const QString& name, const QByteArray& bytes) {
    QFile out(folder.filePath(name));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    return out.fileName();
  };
  TCommandLine line =
      Parse({"--password-file", file("pw", "Mossel\r\nnext\n"), "--sasl-password-file", "-",
             "--script", file("s", "JOIN #a\r\n\n# a comment\n \t\nPRIVMSG #a :hi\nMODE #a")},
            "sesame\nnext\n");
  EXPECT_EQ(line.Settings.Identity.Password + " " + line.Settings.Identity.SaslPassword,
            "Mossel sesame");
  EXPECT_EQ(line.Settings.Script.Lines,
            (std::vector<TScriptLine>{{1, "JOIN #a"}, {5, "PRIVMSG #a :hi"}, {6, "MODE #a"}}));
}

}  // namespace
}  // namespace unit1
