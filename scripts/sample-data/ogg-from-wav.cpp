// Re-encodes a WAV file as Ogg Vorbis through the multimedia library's sound
// file writer; generate.py builds and runs it for the sample sounds that must
// be Ogg files.
//
//     ogg-from-wav input.wav output.ogg

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: ogg-from-wav input.wav output.ogg\n");
        return 2;
    }
    sf::InputSoundFile input;
    if (!input.openFromFile(argv[1]))
        return 1;
    std::vector<sf::Int16> samples(static_cast<size_t>(input.getSampleCount()));
    const sf::Uint64 read = input.read(samples.data(), samples.size());
    sf::OutputSoundFile output;
    if (!output.openFromFile(argv[2], input.getSampleRate(), input.getChannelCount()))
        return 1;
    output.write(samples.data(), read);
    return 0;
}
