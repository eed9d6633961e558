// The logon entry against the registry of the test prefix. In this suite
// because the Run key is shared with the programs the other tests start.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/unique_handle.h"
#include "config/auto_start.h"
#include "config/config.h"
#include "config/config_writer.h"
#include "output/path_utils.h"
#include "test_support.h"

namespace {

using fw::RunValue;

// Builds a value that is present, with any type and bytes, including ones the program would not
// write itself.
RunValue Raw(DWORD type, const std::vector<uint8_t>& data) { return {true, type, data}; }

// A failed read is recorded but does not stop the test, because the fatal assertions need a
// function returning void.
RunValue Current() {
    RunValue value;
    std::wstring error;
    EXPECT_TRUE(fw::ReadRunValue(value, error)) << testing::PrintToString(error);
    return value;
}

// A failure here ends only this helper; the calling test goes on with the failure recorded.
void Put(const RunValue& value) {
    std::wstring error;
    ASSERT_TRUE(fw::WriteRunValue(value, error)) << testing::PrintToString(error);
}

// The added one counts the terminating NUL, which c_str() guarantees: "ab" gives 6 bytes.
std::vector<uint8_t> Utf16Bytes(const std::wstring& text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
    return {bytes, bytes + (text.size() + 1) * sizeof(wchar_t)};
}

// Leaves the Run value of the prefix as the test found it.
class AutoStart : public ::testing::Test {
protected:
    void SetUp() override { saved_ = Current(); }
    // TearDown runs even when an assertion ended the test early, so the value is put back then
    // too.
    void TearDown() override { Put(saved_); }

    RunValue saved_;
};

TEST_F(AutoStart, SnapshotsRoundTripEveryTypeAndSize) {
    // The last two cases are the limits of size: no data at all, and exactly the largest size that
    // can be read back.
    const RunValue cases[] = {
        Raw(REG_SZ, Utf16Bytes(L"\"C:\\x\\Fernwick.exe\" --tray")),
        Raw(REG_EXPAND_SZ, Utf16Bytes(L"%LOCALAPPDATA%\\other.exe")),
        Raw(REG_BINARY, {0x00, 0xFF, 0x10, 0x01, 0x7F}),
        Raw(REG_DWORD, {1, 2, 3, 4}),
        Raw(REG_BINARY, {}),
        Raw(REG_BINARY, std::vector<uint8_t>(fw::kMaxRunValueBytes, 0x5A)),
    };
    for (const RunValue& value : cases) {
        Put(value);
        EXPECT_EQ(Current(), value) << value.type << " of " << value.data.size() << " bytes";
    }
    // A default RunValue is not present, and writing it deletes the entry.
    Put(RunValue());
    EXPECT_FALSE(Current().present);
    Put(RunValue());  // deleting what is not there is fine
    EXPECT_FALSE(Current().present);
}

TEST_F(AutoStart, OnWritesTheQuotedProgramWithTraySwitchAndOffDeletesIt) {
    Put(RunValue());
    int writes = 0;
    std::wstring error;
    // The save step succeeds only on its first call, so a second call would fail the whole
    // operation as well as the count below.
    ASSERT_TRUE(fw::ApplyAutoRunAndSave(true, [&](std::wstring&) { return ++writes == 1; }, error));
    EXPECT_EQ(writes, 1);
    const RunValue on = Current();
    EXPECT_EQ(on.type, static_cast<uint32_t>(REG_SZ));
    EXPECT_EQ(on.data, Utf16Bytes(L"\"" + fw::ExecutablePath() + L"\" --tray"));  // NUL included

    ASSERT_TRUE(fw::ApplyAutoRunAndSave(false, [](std::wstring&) { return true; }, error));
    // Turning the entry off removes the value rather than leaving an empty one.
    EXPECT_FALSE(Current().present);
    // Off with nothing there succeeds too.
    ASSERT_TRUE(fw::ApplyAutoRunAndSave(false, [](std::wstring&) { return true; }, error));
    EXPECT_FALSE(Current().present);

    // A foreign value of another type is replaced.
    Put(Raw(REG_EXPAND_SZ, Utf16Bytes(L"%TEMP%\\elsewhere.exe")));
    ASSERT_TRUE(fw::ApplyAutoRunAndSave(true, [](std::wstring&) { return true; }, error));
    // Type and data are both compared, so nothing of the foreign REG_EXPAND_SZ value may remain.
    EXPECT_EQ(Current(), fw::AutoRunValue(fw::ExecutablePath()));
}

TEST_F(AutoStart, AFailedConfigurationWriteRestoresThePreviousValueExactly) {
    const std::wstring readOnly = fwtest::EnvVar(L"FW_RO_DIR");
    if (readOnly.empty()) GTEST_SKIP() << "FW_RO_DIR is not set";
    // A real write into a read-only folder supplies a genuine system error, whose text is checked
    // below.
    const fw::ConfigWriteStep writeIntoReadOnly = [&](std::wstring& error) {
        return fw::WriteConfigFile(fw::Config(), readOnly + L"\\Fernwick.ini", error);
    };
    const struct {
        const char* name;
        RunValue before;
        bool wanted;
    } cases[] = {
        {"absent, turned on", RunValue(), true},
        {"foreign REG_EXPAND_SZ, turned on", Raw(REG_EXPAND_SZ, Utf16Bytes(L"%TEMP%\\x.exe -a")), true},
        {"binary with odd length, turned on", Raw(REG_BINARY, {1, 2, 3}), true},
        {"ours, turned off", fw::AutoRunValue(fw::ExecutablePath()), false},
    };
    // Each case sets a starting value, lets the save fail, and expects that value back with the
    // same type and bytes. Between them the cases restore by deleting, by rewriting foreign data,
    // and by putting back an entry that was turned off.
    for (const auto& c : cases) {
        Put(c.before);
        std::wstring error;
        EXPECT_FALSE(fw::ApplyAutoRunAndSave(c.wanted, writeIntoReadOnly, error)) << c.name;
        EXPECT_EQ(error, L"配置写入失败：" + fw::WindowsErrorText(ERROR_ACCESS_DENIED)) << c.name;
        EXPECT_EQ(Current(), c.before) << c.name;
    }
}

TEST_F(AutoStart, FailuresWithoutTextOrByExceptionRestoreToo) {
    const RunValue before = Raw(REG_SZ, Utf16Bytes(L"previous"));
    Put(before);
    std::wstring error;
    // The save step fails without filling in the error, so the caller gets the fixed text instead
    // of an empty message.
    EXPECT_FALSE(fw::ApplyAutoRunAndSave(true, [](std::wstring&) { return false; }, error));
    EXPECT_EQ(error, fw::kAutoRunRestoredText);
    EXPECT_EQ(Current(), before);

    // An exception takes another way out: the previous value is restored first, then the same
    // exception reaches the caller. Here the entry was being turned off, so the restore has to
    // bring it back.
    EXPECT_THROW(fw::ApplyAutoRunAndSave(
                     false, [](std::wstring&) -> bool { throw std::runtime_error("write"); }, error),
                 std::runtime_error);
    EXPECT_EQ(Current(), before);
}

// While alive, this process's HKEY_CURRENT_USER is a key that has been
// deleted: every write below it fails, as a registry gone bad would.
class BrokenCurrentUser {
public:
    // The key is opened before it is deleted, because the redirection needs a handle that stays
    // open while its key no longer exists. If any step fails, active() stays false and the user's
    // key is not redirected.
    BrokenCurrentUser() {
        const wchar_t* const path = L"Software\\FernwickTestGone";
        HKEY raw = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &raw, nullptr) !=
            ERROR_SUCCESS)
            return;
        key_.reset(raw);
        active_ = RegDeleteKeyW(HKEY_CURRENT_USER, path) == ERROR_SUCCESS &&
                  RegOverridePredefKey(HKEY_CURRENT_USER, key_.get()) == ERROR_SUCCESS;
    }
    ~BrokenCurrentUser() {
        // A null key restores the normal mapping, which is needed only if the redirection took
        // effect. This runs before the member key_ is closed.
        if (active_) RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    }
    // The redirection holds for the whole process, so a copy being destroyed would end it while
    // the other object still relied on it.
    BrokenCurrentUser(const BrokenCurrentUser&) = delete;
    BrokenCurrentUser& operator=(const BrokenCurrentUser&) = delete;
    bool active() const { return active_; }

private:
    fw::UniqueRegKey key_;
    bool active_ = false;
};

// A write that throws after the entry was changed, with a registry that then
// refuses the restore: the caller learns both, so that it can say the entry
// stayed changed.
TEST_F(AutoStart, ARestoreThatFailsAfterAThrowIsReported) {
    const RunValue before = Raw(REG_SZ, Utf16Bytes(L"previous"));
    Put(before);
    // Declared outside the try block so that it outlives the exception: the restore attempted
    // while the exception passes through must still meet the broken registry.
    std::unique_ptr<BrokenCurrentUser> broken;
    std::wstring error;
    std::wstring note;
    try {
        fw::ApplyAutoRunAndSave(
            true,
            [&](std::wstring&) -> bool {
                // Breaking the registry inside the save step lets the change of the entry succeed
                // first, so that only the restore fails.
                broken = std::make_unique<BrokenCurrentUser>();
                throw std::runtime_error("write");
            },
            error);
        // Reached only if the call returns normally, which would mean the exception was swallowed.
        ADD_FAILURE() << "the write's failure must come through";
    } catch (const fw::AutoRunRestoreFailure& failure) {
        // The text is copied out because the exception object ends with this handler.
        note = failure.note;
    } catch (const std::exception&) {
        ADD_FAILURE() << "the failed restore is not reported";
    }
    // If this stops the test, the local pointer is still destroyed before TearDown, so the saved
    // value is written to the real registry.
    ASSERT_TRUE(broken && broken->active()) << "this registry cannot be made to refuse writes";
    // The normal mapping must be back before Current() reads below, or it would look under the
    // deleted key.
    broken.reset();
    const std::wstring prefix = L"\r\n登录自启恢复失败：登录自启写入失败：";
    EXPECT_EQ(note.rfind(prefix, 0), 0u) << testing::PrintToString(note);
    EXPECT_GT(note.size(), prefix.size()) << "the system's text follows";
    // The new entry is still there, which shows that the change came before the save step.
    EXPECT_EQ(Current(), fw::AutoRunValue(fw::ExecutablePath())) << "the entry stayed changed";
}

TEST_F(AutoStart, AnUnreadablePreviousValueChangesNothing) {
    // One byte more than the limit: the value can be written, but reading it back is refused.
    const RunValue oversized = Raw(REG_BINARY, std::vector<uint8_t>(fw::kMaxRunValueBytes + 1, 1));
    Put(oversized);
    bool wrote = false;
    std::wstring error;
    // The assignment both records that the save step ran and returns true. It must not run, since
    // without the old value there would be nothing to restore.
    EXPECT_FALSE(fw::ApplyAutoRunAndSave(true, [&](std::wstring&) { return wrote = true; }, error));
    EXPECT_FALSE(wrote);
    EXPECT_EQ(error, L"无法读取登录自启原值：" + fw::WindowsErrorText(ERROR_BUFFER_OVERFLOW));
    RunValue after;
    // The read fails as before, so the oversized value was not replaced.
    EXPECT_FALSE(fw::ReadRunValue(after, error));
    // Removes the oversized value; TearDown then writes the saved one.
    Put(RunValue());
}

}  // namespace
