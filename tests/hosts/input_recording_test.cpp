/*
 * Records input through InputRecorder and reads the file back with readRecording, checking that
 * frames, inputs and starting state survive unchanged. While it records, the recorder is the
 * installed engine::InputObserver, so the tests drive it through that interface as the engine
 * would. It also pins engine::Clock to the recorded start time. Observer and clock are shared by
 * the whole process, so each recording test has to leave both released. The last test writes
 * broken files by hand and checks the reason given for each.
 */
#include "hosts/desktop/InputRecording.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "tests/support/TestSandbox.h"

namespace {

using Kind = RecordedInput::Kind;
using Touch = engine::InputObserver::Touch;

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on. Binary mode keeps them unaltered.
void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(InputRecordingTest, WhatTheGameReceivedReadsBackExactlyInItsFrames) {
    testing_support::TestSandbox sandbox("recording");
    // The save files as they stand before launch travel with the recording, bytes as they are.
    const std::string save("SQLite\0\n\xff bytes", 15);
    // In place before the recorder is constructed. The explicit length of 15 keeps the zero byte
    // from ending the string early; with the newline and 0xff it makes content that a plain text
    // line could not carry.
    write(sandbox.file("testdb.sqlite"), save);
    const std::string path = sandbox.file("run.zrec");
    RecordedStart start;
    start.deviceWidth = 720;
    start.deviceHeight = 1600;
    start.languageCode = "zh";
    start.languageRegion = "TW";
    start.clockStart = 1700000123;
    start.exitRestarts = true;
    int answersAsked = 0;
    {
        // Construction alone opens the file, installs the observer and pins the clock, as the next
        // checks show.
        InputRecorder recorder(path, start);
        ASSERT_TRUE(recorder.isOpen());
        recorder.setBeforeFrame([&](float) { ++answersAsked; });
        EXPECT_EQ(engine::Clock::now(), 1700000123);
        engine::InputObserver* observer = engine::InputObserver::installed();
        ASSERT_EQ(observer, &recorder);
        const float odd = 0.1f / 3;  // not a short decimal: only an exact format keeps it
        // Equal frames are stored in groups of at most 30, so these 70 become 30, 30 and 10; the
        // touch that follows closes the last group.
        for (int i = 0; i < 70; ++i) observer->frame(1.0f / 60);
        observer->touch(Touch::Began, 1, engine::Vec2(360.123f, odd));
        observer->frame(odd);
        // The seven inputs from here to signIn() fall between two frames. They all carry frame 71,
        // the number of frames finished so far, and keep the order of the calls.
        observer->touch(Touch::Moved, 1, engine::Vec2(361, 2));
        observer->touch(Touch::Cancelled, 1, engine::Vec2());
        observer->backKey();
        observer->videoResult(2);
        observer->background();
        observer->foreground();
        recorder.signIn(false);
        observer->frame(1.0f / 60);
        observer->frame(1.0f / 60);
        // Writes out the pending group of two frames and the end line, then uninstalls the
        // observer.
        recorder.finish();
        EXPECT_EQ(engine::InputObserver::installed(), nullptr);
        // Two seconds of game time went by; the clock follows it, not the wall.
        EXPECT_EQ(engine::Clock::now(), 1700000124);
    }
    // finish() leaves the clock pinned, so it is released by hand; otherwise later tests in this
    // process would keep the recorded time.
    engine::Clock::unpin();
    // Asked once per frame: 70 + 1 + 2.
    EXPECT_EQ(answersAsked, 73);

    Recording read;
    std::string error;
    ASSERT_TRUE(readRecording(path, read, error)) << error;
    EXPECT_TRUE(read.ended);
    EXPECT_EQ(read.endFrame, 73);
    EXPECT_EQ(read.start.deviceWidth, 720);
    EXPECT_EQ(read.start.deviceHeight, 1600);
    EXPECT_EQ(read.start.languageCode, "zh");
    EXPECT_EQ(read.start.languageRegion, "TW");
    EXPECT_EQ(read.start.clockStart, 1700000123);
    EXPECT_TRUE(read.start.exitRestarts);
    // The recording itself, run.zrec, is not among the files it carries.
    ASSERT_EQ(read.start.files.size(), 1u);
    EXPECT_EQ(read.start.files[0].first, "testdb.sqlite");
    EXPECT_EQ(read.start.files[0].second, save);

    struct Expected {
        Kind kind;
        int frame;
        int count;
    };
    // For Frames, the frame is the first one of the group; for an input, it is the count of frames
    // before it. The zero counts are placeholders that the loop does not compare.
    const std::vector<Expected> expected = {
        {Kind::Frames, 0, 30},     {Kind::Frames, 30, 30},     {Kind::Frames, 60, 10}, {Kind::Down, 70, 0},
        {Kind::Frames, 70, 1},     {Kind::Move, 71, 0},        {Kind::Cancel, 71, 0},  {Kind::Back, 71, 0},
        {Kind::Video, 71, 0},      {Kind::Background, 71, 0},  {Kind::Foreground, 71, 0},
        {Kind::SignIn, 71, 0},     {Kind::Frames, 71, 2},
    };
    ASSERT_EQ(read.inputs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.inputs[i].kind, expected[i].kind);
        EXPECT_EQ(read.inputs[i].frame, expected[i].frame);
        if (expected[i].kind == Kind::Frames) {
            EXPECT_EQ(read.inputs[i].count, expected[i].count);
        }
    }
    // Compared exactly, not with EXPECT_FLOAT_EQ: a float that came back slightly changed would
    // fail here. The indexes follow the table above: 3 is the touch down, 4 the single odd frame,
    // 8 the video result and 11 the sign-in, where false reads as 0.
    EXPECT_EQ(read.inputs[3].point.x, 360.123f);
    EXPECT_EQ(read.inputs[3].point.y, 0.1f / 3);
    EXPECT_EQ(read.inputs[3].id, 1);
    EXPECT_EQ(read.inputs[4].dt, 0.1f / 3);
    EXPECT_EQ(read.inputs[8].value, 2);
    EXPECT_EQ(read.inputs[11].value, 0);
}

TEST(InputRecordingTest, ARunCutShortKeepsEveryInputAndSaysSo) {
    testing_support::TestSandbox sandbox("recording");
    const std::string path = sandbox.file("cut.zrec");
    {
        InputRecorder recorder(path, RecordedStart{});
        engine::InputObserver* observer = engine::InputObserver::installed();
        for (int i = 0; i < 40; ++i) observer->frame(1.0f / 60);
        observer->backKey();
        for (int i = 0; i < 5; ++i) observer->frame(1.0f / 60);
        // As a crash leaves it: what was written so far, no end line.
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Copied while the recorder is still open, so the copy shows what has already reached the
        // file.
        write(sandbox.file("copy.zrec"), text);
        // The recorder goes out of scope without finish(), so the observer is taken out by hand.
        engine::InputObserver::install(nullptr);
    }
    engine::Clock::unpin();
    Recording read;
    std::string error;
    ASSERT_TRUE(readRecording(sandbox.file("copy.zrec"), read, error)) << error;
    EXPECT_FALSE(read.ended);
    ASSERT_FALSE(read.inputs.empty());
    // The back key closed the group before it and was written at once. The five frames after it
    // were still waiting in an unfinished group and are missing from the copy.
    EXPECT_EQ(read.inputs.back().kind, Kind::Back);
    EXPECT_EQ(read.inputs.back().frame, 40);
}

TEST(InputRecordingTest, AFileThatIsNoRecordingIsRefusedWithItsLine) {
    testing_support::TestSandbox sandbox("recording");
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"", "is not a zibbo recording"},
        {"zibbo-recording 2\n", "is not a zibbo recording"},
        {"zibbo-recording 1\nframes 3 nan\n", ":2: frames wants a count and a time"},
        {"zibbo-recording 1\nframes -3 0x1p-6\n", ":2: frames wants a count and a time"},
        {"zibbo-recording 1\nframes 3 0x1p-6\n@2 back\n", ":3: an input out of frame order"},
        {"zibbo-recording 1\n@0 down 0 1\n", ":2: a touch wants a finger and a point"},
        {"zibbo-recording 1\n@0 shake\n", ":2: unknown input"},
        {"zibbo-recording 1\nfile ../../etc/passwd AAAA\n", ":2: file wants a plain name"},
        {"zibbo-recording 1\nfile x.xml @@@\n", ":2: file bytes are not base64"},
        {"zibbo-recording 1\nframes 3 0x1p-6\nend 4\n", ":3: the end's frame count disagrees"},
        {"zibbo-recording 1\nend 0\n@0 back\n", ":3: input after the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write(sandbox.file("bad.zrec"), c.text);
        Recording read;
        std::string error;
        EXPECT_FALSE(readRecording(sandbox.file("bad.zrec"), read, error));
        // Searched for as a part of the message, so the rest of its wording is left open.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
