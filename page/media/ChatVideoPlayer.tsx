// A video with the player's own controls: built on media-chrome's elements,
// which hide by themselves while the video plays.
import { Download } from "lucide-react";
import {
  MediaControlBar,
  MediaController,
  MediaFullscreenButton,
  MediaLoadingIndicator,
  MediaMuteButton,
  MediaPipButton,
  MediaPlayButton,
  MediaSeekBackwardButton,
  MediaSeekForwardButton,
  MediaTimeDisplay,
  MediaTimeRange,
  MediaVolumeRange,
} from "media-chrome/react";
import { MediaPlaybackRateMenu, MediaPlaybackRateMenuButton } from "media-chrome/react/menu";
import { useTranslation } from "react-i18next";
import { cleanFileName, downloadUrlWithToast } from "../desktop-bridge";

export interface ChatVideoPlayerProps {
  src: string;
  /** The name a download is saved under. */
  name?: string;
  autoPlay?: boolean;
}

export function ChatVideoPlayer({ src, name, autoPlay = false }: ChatVideoPlayerProps) {
  const { t } = useTranslation();
  const label = t("chat_page.messages.actions.download", "Baixar");
  return (
    <MediaController data-slot="video-player" className="block h-full w-full" style={{ "--media-control-height": "28px" } as React.CSSProperties}>
      <video slot="media" src={src} preload="metadata" playsInline autoPlay={autoPlay} className="h-full w-full object-contain" />
      <MediaLoadingIndicator slot="centered-chrome" noAutohide />
      <MediaPlaybackRateMenu hidden anchor="auto" rates={[0.5, 1, 1.5, 2]} />
      <MediaTimeRange className="w-full" />
      <MediaControlBar className="w-full">
        <MediaSeekBackwardButton seekOffset={10} />
        <MediaPlayButton />
        <MediaSeekForwardButton seekOffset={10} />
        <span className="group/volume flex items-center">
          <MediaMuteButton />
          <MediaVolumeRange className="hidden w-20 group-focus-within/volume:inline-flex group-hover/volume:inline-flex" />
        </span>
        <MediaTimeDisplay showDuration className="flex-1" />
        <MediaPlaybackRateMenuButton />
        <button
          type="button"
          aria-label={label}
          title={label}
          onClick={() => void downloadUrlWithToast(src, cleanFileName(name || "video")).catch(() => undefined)}
          className="flex h-full items-center bg-[var(--media-control-background,rgb(20_20_30/0.7))] px-2 text-white"
        >
          <Download className="size-4" aria-hidden="true" />
        </button>
        <MediaPipButton />
        <MediaFullscreenButton />
      </MediaControlBar>
    </MediaController>
  );
}
