/*
 * Checks the mapping between tracks 0 to 5 and channel fields, where 3 and 7 belong to no track.
 * The way back answers track + 1, leaving 0 to mean no track, while the way there uses -1.
 */
#include "song/track_channels.h"

#include <QTest>

// The one table of tracks and the chip's channel fields, both ways.
class TestTrackChannels : public QObject {
    Q_OBJECT

private slots:
    void tracksAndFields()
    {
        const std::int32_t fields[] = { 0, 1, 2, 4, 5, 6 };
        for (std::int32_t track = 0; track < 6; ++track) {
            QCOMPARE(ChannelFieldOfTrack(track), fields[track]);
            QCOMPARE(TrackOfChannelField(fields[track]), track + 1);
        }
        QCOMPARE(ChannelFieldOfTrack(-1), -1);
        QCOMPARE(ChannelFieldOfTrack(6), -1);
        for (const std::int32_t noTrack : { 3, 7, -1, 8 })
            QCOMPARE(TrackOfChannelField(noTrack), 0);
    }
};

QTEST_APPLESS_MAIN(TestTrackChannels)
#include "tst_track_channels.moc"
