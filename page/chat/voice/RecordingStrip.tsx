import { Mic, Pause, Trash2 } from "lucide-react";
import { i18n } from "../../core/translations";
import { formatElapsed } from "./level-meter";

/** The footer while recording: discard, the pulsing microphone with the time, the level history, and stop-and-attach. */
export function RecordingStrip({ seconds, levels, onDiscard, onAttach }: { seconds: number; levels: readonly number[]; onDiscard: () => void; onAttach: () => void }) {
  const discard = i18n.t("chat_page.voice.discard", "Descartar gravação");
  const attach = i18n.t("chat_page.voice.attach", "Pausar e anexar áudio");
  return (
    <div data-slot="recording-strip" className="flex min-w-0 flex-1 items-center gap-2">
      <button type="button" aria-label={discard} title={discard} onClick={onDiscard} className="flex size-8 items-center justify-center rounded-md text-muted-foreground hover:bg-muted hover:text-destructive">
        <Trash2 className="size-4" aria-hidden="true" />
      </button>
      <Mic className="size-4 shrink-0 animate-pulse text-red-500" aria-hidden="true" />
      <span data-slot="recording-time" className="w-11 shrink-0 text-sm tabular-nums">
        {formatElapsed(seconds)}
      </span>
      {/* newest at the right; what does not fit is cut off at the left */}
      <div data-slot="recording-levels" className="flex h-7 min-w-0 flex-1 items-center justify-end gap-px overflow-hidden">
        {levels.map((level, index) => (
          <span key={index} className="w-0.5 shrink-0 rounded-full bg-vorn" style={{ height: Math.max(3, 24 * level) }} />
        ))}
      </div>
      <button type="button" aria-label={attach} title={attach} onClick={onAttach} className="flex size-8 items-center justify-center rounded-md text-muted-foreground hover:bg-muted hover:text-foreground">
        <Pause className="size-4" aria-hidden="true" />
      </button>
    </div>
  );
}
