import { getLetterColor } from "../../core/components";
import type { TrashMark } from "../../trash";

/** A 16 px mark: the glyph when there is one, else a dot of the colour (or of the name's letter). */
export function ItemColorDot({ mark }: { mark: Pick<TrashMark, "name" | "photo" | "color"> }) {
  if (mark.photo) return <span className="inline-flex size-4 shrink-0 items-center justify-center text-xs leading-none">{mark.photo}</span>;
  const color = mark.color || getLetterColor((mark.name.trim()[0] ?? "A").toUpperCase());
  return <span className="inline-block size-4 shrink-0 rounded-full" style={{ backgroundColor: color }} />;
}

export function ContextChip({ mark }: { mark: TrashMark | null | undefined }) {
  if (!mark?.name) return null;
  return (
    <span className="inline-flex min-w-0 items-center gap-1.5">
      <ItemColorDot mark={mark} />
      <span className="truncate">{mark.name}</span>
    </span>
  );
}
