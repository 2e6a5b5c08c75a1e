import { Pause, Play } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { cn } from "../core/ui/cn";
import { audioBarHeights, DURATION_PROBE_SECONDS, formatClock, nextRate } from "./audio-bars";

export interface AudioPlayerProps {
  src: string;
  bars?: number;
  className?: string;
}

const finite = (value: number) => Number.isFinite(value) && value > 0;

/** A compact player of one sound: play/pause, a seekable bar graph, and the time or the speed. */
export function AudioPlayer({ src, bars = 36, className }: AudioPlayerProps) {
  const { t } = useTranslation();
  const audio = useRef<HTMLAudioElement>(null);
  const probing = useRef(false);
  const [playing, setPlaying] = useState(false);
  const [position, setPosition] = useState(0);
  const [duration, setDuration] = useState(0);
  const [rate, setRate] = useState(1);
  const heights = useMemo(() => audioBarHeights(src, bars), [src, bars]);

  useEffect(() => {
    if (audio.current) audio.current.playbackRate = rate;
  }, [rate]);

  const onMetadata = () => {
    const element = audio.current!;
    if (finite(element.duration)) setDuration(element.duration);
    else {
      // Recordings often come without a length: seek far ahead so the element works it out.
      probing.current = true;
      element.currentTime = DURATION_PROBE_SECONDS;
    }
  };
  const onDurationKnown = () => {
    const element = audio.current!;
    if (!finite(element.duration)) return;
    setDuration(element.duration);
    if (probing.current) {
      probing.current = false;
      element.currentTime = 0;
      setPosition(0);
    }
  };
  const toggle = () => {
    const element = audio.current!;
    if (!element.paused) {
      element.pause();
      return;
    }
    // One sound at a time across the page.
    for (const other of document.querySelectorAll("audio")) if (other !== element) other.pause();
    void element.play().catch(() => setPlaying(false));
  };

  const played = duration > 0 ? position / duration : 0;
  return (
    <div data-slot="audio-player" className={cn("flex w-64 max-w-full items-center gap-2 rounded-full border bg-background px-2 py-1", className)}>
      <audio
        ref={audio}
        src={src}
        preload="metadata"
        onLoadedMetadata={onMetadata}
        onDurationChange={onDurationKnown}
        onTimeUpdate={() => !probing.current && setPosition(audio.current!.currentTime)}
        onPlay={() => setPlaying(true)}
        onPause={() => setPlaying(false)}
        onEnded={() => {
          setPlaying(false);
          audio.current!.currentTime = 0;
          setPosition(0);
        }}
      />
      <button
        type="button"
        aria-label={playing ? t("chat_page.audio.pause", "Pausar") : t("chat_page.audio.play", "Reproduzir")}
        onClick={toggle}
        className="flex size-8 shrink-0 items-center justify-center rounded-full bg-vorn text-white hover:opacity-90"
      >
        {playing ? <Pause className="size-4" aria-hidden="true" /> : <Play className="size-4" aria-hidden="true" />}
      </button>
      <div className="relative flex h-7 min-w-0 flex-1 items-center gap-px">
        {heights.map((height, index) => (
          <span
            key={index}
            data-played={index / heights.length < played ? "" : undefined}
            className={cn("flex-1 rounded-full", index / heights.length < played ? "bg-vorn" : "bg-muted-foreground/30")}
            style={{ height: `${height}%` }}
          />
        ))}
        <input
          type="range"
          aria-label={t("chat_page.audio.seek", "Posição do áudio")}
          min={0}
          max={duration || 0}
          step={0.01}
          value={Math.min(position, duration || 0)}
          onChange={(event) => {
            const next = Number(event.target.value);
            audio.current!.currentTime = next;
            setPosition(next);
          }}
          className="absolute inset-0 h-full w-full cursor-pointer opacity-0"
        />
      </div>
      {playing ? (
        <button type="button" data-slot="audio-rate" onClick={() => setRate(nextRate(rate))} className="w-10 shrink-0 rounded-full bg-muted px-1 text-xs font-medium tabular-nums">
          {`${rate}x`}
        </button>
      ) : (
        <span data-slot="audio-time" className="w-10 shrink-0 text-right text-xs text-muted-foreground tabular-nums">
          {formatClock(position > 0 && position < duration ? position : duration)}
        </span>
      )}
    </div>
  );
}
