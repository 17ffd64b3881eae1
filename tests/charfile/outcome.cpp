/*
 * Turns a read or save of a character file into one comparable string: a success word, or a prefix
 * chosen by the exception type followed by its message. It also builds the same strings for the
 * outcomes a test expects.
 */
#include "outcome.h"

#include "charfile/character_file.h"
#include "charfile/errors.h"

namespace testsupport {

namespace {

template <typename Step>
std::string outcomeOf(Step step, const char* success) {
    // Clauses are tried top to bottom, so the charfile::Exception clause sees only what the three
    // before it did not catch. Any other exception type leaves outcomeOf.
    try {
        step();
        return success;
    } catch (const charfile::EInOutError& error) {
        return "I/O error " + std::to_string(error.ErrorCode()) + ": " + error.what();
    } catch (const charfile::ECharacterFileError& error) {
        return refused(error.what());
    } catch (const charfile::EBackupError& error) {
        return std::string("no backup: ") + error.what();
    } catch (const charfile::Exception& error) {
        return std::string("failed: ") + error.what();
    }
}

}  // namespace

std::string readOutcome(const std::string& path, charfile::CharacterImage* image) {
    return outcomeOf(
        [&] {
            const charfile::CharacterImage read = charfile::ReadCharacter(path);
            // The caller's image is written only after ReadCharacter returned, so a failed read
            // leaves it as it was.
            if (image != nullptr)
                *image = read;
        },
        "read");
}

std::string saveOutcome(const std::string& path, const charfile::CharacterImage& image) {
    return outcomeOf([&] { charfile::SaveCharacter(path, image); }, "saved");
}

std::string ioError(int code) {
    // Gives the same text as the I/O branch of outcomeOf, so an expected code compares equal to a
    // thrown one.
    return "I/O error " + std::to_string(code) + ": " + charfile::ioErrorMessage(code);
}

std::string noBackup(const std::string& folder, int code) {
    // Builds an EBackupError only to take its message.
    return std::string("no backup: ") + charfile::EBackupError(folder, code).what();
}

std::string refused(const std::string& message) {
    return "refused: " + message;
}

}  // namespace testsupport
