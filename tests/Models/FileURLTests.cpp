#include "Models/FileURL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using namespace std::string_literals;

std::string pathOf(const std::string& text) {
    const auto url = FileURL::fromString(text);
    return url ? url->path() : "(no URL)";
}

std::string textOf(const std::string& text) {
    const auto url = FileURL::fromString(text);
    return url ? url->absoluteString() : "(no URL)";
}

bool namesAFile(const std::string& text) {
    return FileURL::fromString(text)->fileSystemPath().has_value();
}

TEST(FileURL, ADirectoryURLEndsInASlashAndItsPathDoesNot) {
    const auto url = FileURL::fromPath("/Applications/Foo.app", true);
    EXPECT_EQ(url.absoluteString(), "file:///Applications/Foo.app/");
    EXPECT_EQ(url.path(), "/Applications/Foo.app");
    EXPECT_EQ(FileURL::fromPath("/Applications/Foo.app", false).absoluteString(),
              "file:///Applications/Foo.app");
}

TEST(FileURL, KeepsBytesThatAreNotText) {
    const auto url = FileURL::fromPath("/Applications/\xFF\xC0.app", false);
    EXPECT_EQ(url.absoluteString(), "file:///Applications/%FF%C0.app");
    EXPECT_EQ(url.path(), "/Applications/\xFF\xC0.app");
    EXPECT_EQ(url.fileSystemPath(), "/Applications/\xFF\xC0.app");
    EXPECT_EQ(url.pathExtension(), "app");
    EXPECT_EQ(FileURL::fromString(url.absoluteString()), url);
}

TEST(FileURL, EveryByteButTheSlashSurvivesInAName) {
    std::string name;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != '/') name += static_cast<char>(byte);
    }
    const auto url = FileURL::fromPath("/" + name, false);
    EXPECT_EQ(url.path(), "/" + name);
    const auto read = FileURL::fromString(url.absoluteString());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->path(), "/" + name);
    EXPECT_EQ(read->absoluteString(), url.absoluteString());
    for (const char c : url.absoluteString()) EXPECT_TRUE(c > ' ' && c < '\x7F');
}

TEST(FileURL, OnlyLocalAbsolutePathsNameFiles) {
    for (const auto* text :
         {"file:///A.app", "FILE:///A.app", "file:/A.app", "file://localhost/A.app", "file://LocalHost/A.app",
          "file:///A.app?x=1", "file:///A.app#frag", "file:///"}) {
        EXPECT_TRUE(namesAFile(text)) << text;
    }
    for (const auto* text :
         {"/A.app", "A.app", "x", " ", "file:", "file://", "file:A.app", "file:../A.app", "file://host/A.app",
          "file://localhost:80/A.app", "file://me@localhost/A.app", "file://localhost.example.org/A.app",
          "//localhost/A.app", "http://example.org/A.app", "mailto:a@b", "files:///A.app", "file:///a%00b"}) {
        EXPECT_FALSE(namesAFile(text)) << text;
    }
    EXPECT_FALSE(FileURL().fileSystemPath());
}

TEST(FileURL, APathThatIsNotAbsoluteNamesNoFile) {
    for (const auto* path : {"", "a", "a/b", "./a", "../a", "~", "a:b"}) {
        for (const bool isDirectory : {false, true}) {
            EXPECT_FALSE(FileURL::fromPath(path, isDirectory).fileSystemPath()) << path;
        }
    }
    EXPECT_EQ(FileURL::fromPath("", true).path(), "");
    EXPECT_EQ(FileURL::fromPath("a/b", false).path(), "a/b");
}

TEST(FileURL, ANameWithANULNamesNoFile) {
    const auto url = FileURL::fromPath("/a\0b"s, false);
    EXPECT_EQ(url.path(), "/a%00b");
    EXPECT_FALSE(url.fileSystemPath());
    EXPECT_FALSE(url.standardized().fileSystemPath());
    EXPECT_TRUE(FileURL::fromPath("/a%00b", false).fileSystemPath());
}

TEST(FileURL, AnEncodedSlashDividesNothing) {
    EXPECT_EQ(pathOf("file:///a%2Fb.app"), "/a%2Fb.app");
    EXPECT_EQ(pathOf("file:///a%2fb.app"), "/a%2fb.app");
    EXPECT_EQ(FileURL::fromString("file:///..%2F..%2Fetc")->standardized().path(), "/..%2F..%2Fetc");
}

TEST(FileURL, EncodesOnlyWhatIsNotEncodedYet) {
    EXPECT_EQ(textOf("file:///A%20B C.app"), "file:///A%20B%20C.app");
    EXPECT_EQ(textOf("file:///100%.app"), "file:///100%25.app");
    EXPECT_EQ(textOf("file:///%e9%4"), "file:///%e9%254");
    EXPECT_EQ(textOf("file:///\xC3\xA9"), "file:///%C3%A9");
    EXPECT_EQ(textOf("file:///a?b c[#d#e"), "file:///a?b%20c%5B#d%23e");
    EXPECT_EQ(textOf("file://h st/x"), "file://h%20st/x");
}

TEST(FileURL, SomeTextsAreNoURL) {
    for (const auto* text : {"", ":", "://x", "1file:///x", " file:///x", "fi le:///x", "http://host:port/x",
                             "http://[x]/y", "http://[::1/y", "http://[]/y", "http://[::1]x/y"}) {
        EXPECT_FALSE(FileURL::fromString(text)) << text;
    }
    EXPECT_EQ(pathOf("http://[::1]:8080/y"), "/y");
    EXPECT_EQ(pathOf("http://me:secret@host:/y"), "/y");
}

TEST(FileURL, AnExtensionFollowsTheLastFullStop) {
    const auto extension = [](const std::string& name) {
        return FileURL::fromPath("/" + name, false).pathExtension();
    };
    EXPECT_EQ(extension("Foo.app"), "app");
    EXPECT_EQ(extension("Foo.tar.gz"), "gz");
    EXPECT_EQ(extension(".app"), "");
    EXPECT_EQ(extension("..app"), "");
    EXPECT_EQ(extension("...app"), "app");
    EXPECT_EQ(extension("....app"), "app");
    EXPECT_EQ(extension("..a.app"), "app");
    EXPECT_EQ(extension("...."), "");
    EXPECT_EQ(extension("Foo."), "");
    EXPECT_EQ(extension("Foo"), "");
    EXPECT_EQ(extension("Foo.a b"), "");
    EXPECT_EQ(extension("Foo.\u200Fapp"), "");
    EXPECT_EQ(extension("Foo.\u2069app"), "");
    EXPECT_EQ(extension("Foo. bar.app"), "app");
    EXPECT_EQ(FileURL::fromPath("/Foo.app/Contents", false).pathExtension(), "");
}

TEST(FileURL, DeletingAnExtensionKeepsTheRest) {
    const auto shortened = [](const std::string& path, bool isDirectory) {
        return FileURL::fromPath(path, isDirectory).deletingPathExtension().absoluteString();
    };
    EXPECT_EQ(shortened("/Applications/Foo.app", true), "file:///Applications/Foo/");
    EXPECT_EQ(shortened("/Applications/Foo.app", false), "file:///Applications/Foo");
    EXPECT_EQ(shortened("/....app", true), "file:///.../");
    EXPECT_EQ(shortened("/..app", true), "file:///..app/");
    EXPECT_EQ(shortened("/a.b/c", false), "file:///a.b/c");
    EXPECT_EQ(shortened("/", true), "file:///");
    EXPECT_EQ(shortened("/\xFF.app", false), "file:///%FF");
    EXPECT_EQ(FileURL::fromString("file:///a.app?x#y")->deletingPathExtension().absoluteString(),
              "file:///a?x#y");
    EXPECT_EQ(FileURL::fromString("http://a.b")->deletingPathExtension().absoluteString(), "http://a.b");
}

TEST(FileURL, AppendsOneTextWithItsSlashes) {
    const auto home = FileURL::fromPath("/Users/ann", true);
    EXPECT_EQ(home.appendingPathComponent("Library/Caches/x").absoluteString(),
              "file:///Users/ann/Library/Caches/x");
    EXPECT_EQ(home.appendingPathComponent("Library/x y", true).absoluteString(),
              "file:///Users/ann/Library/x%20y/");
    EXPECT_EQ(FileURL::fromPath("/", true).appendingPathComponent("a").path(), "/a");
    EXPECT_EQ(FileURL::fromPath("/a", false).appendingPathComponent("/b/").absoluteString(), "file:///a/b");
    EXPECT_EQ(home.appendingPathComponent("100%").absoluteString(), "file:///Users/ann/100%25");
}

TEST(FileURL, AppendingNeverLeadsOutOfTheURL) {
    EXPECT_EQ(FileURL::fromString("file:/")->appendingPathComponent("//host/x").fileSystemPath(), "/host/x");
    EXPECT_EQ(FileURL::fromPath("/a", true).appendingPathComponent("").path(), "/a");
    EXPECT_EQ(FileURL::fromPath("/", true).appendingPathComponent("//").path(), "/");
    for (const auto* text : {"file:", "file://", "http://host", "?x"}) {
        const auto appended = FileURL::fromString(text)->appendingPathComponent("etc/passwd");
        EXPECT_FALSE(appended.fileSystemPath()) << text;
    }
    EXPECT_FALSE(FileURL().appendingPathComponent("etc").fileSystemPath());
    EXPECT_FALSE(FileURL::fromString("Foo.app")->appendingPathComponent("Contents").fileSystemPath());
}

TEST(FileURL, StandardizingResolvesDotsWithoutLookingAtTheDisk) {
    const auto standardized = [](const std::string& text) {
        return FileURL::fromString(text)->standardized().path();
    };
    EXPECT_EQ(standardized("file:///a/./b/../c//d/"), "/a/c/d");
    EXPECT_EQ(standardized("file:///../../a"), "/a");
    EXPECT_EQ(standardized("file:///a/%2E%2E/b"), "/b");
    EXPECT_EQ(standardized("file:///a/.."), "/");
    EXPECT_EQ(standardized("file:///a/..b/...c"), "/a/..b/...c");
    EXPECT_EQ(standardized("http://host/a/../b"), "/a/../b");
    EXPECT_EQ(standardized("a/../b"), "a/../b");
    EXPECT_FALSE(FileURL::fromString("file://host/a/../b")->standardized().fileSystemPath());
}

TEST(FileURL, EqualURLsHaveEqualTexts) {
    EXPECT_EQ(FileURL::fromPath("/a", false), FileURL::fromString("file:///a"));
    EXPECT_NE(FileURL::fromPath("/a", false), FileURL::fromPath("/a", true));
    EXPECT_EQ(std::hash<FileURL>{}(FileURL::fromPath("/a", false)),
              std::hash<FileURL>{}(*FileURL::fromString("file:///a")));
}

}  // namespace
}  // namespace orvane
