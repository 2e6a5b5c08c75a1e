// The magnifier that opens a 200 px search field; the query follows the
// field 300 ms after the last keystroke.
import { useEffect, useRef, useState } from "react";
import { Search, X } from "lucide-react";
import { useTranslation } from "../../core/translations";
import { Button } from "../../core/ui";

export function SearchToggle({ value, onChange }: { value: string; onChange: (text: string) => void }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(value !== "");
  const [text, setText] = useState(value);
  const box = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (text === value) return;
    const timer = setTimeout(() => onChange(text), 300);
    return () => clearTimeout(timer);
  }, [text, value, onChange]);
  // a reset from outside empties the field
  const [outside, setOutside] = useState(value);
  if (outside !== value) {
    setOutside(value);
    setText(value);
  }

  // a click outside an empty field closes it
  useEffect(() => {
    if (!open) return;
    const onDown = (event: MouseEvent) => {
      if (text === "" && box.current && !box.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("mousedown", onDown);
    return () => document.removeEventListener("mousedown", onDown);
  }, [open, text]);

  if (!open)
    return (
      <Button type="button" variant="ghost" size="icon" className="size-7" aria-label={t("search_text", "Pesquisar")} onClick={() => setOpen(true)}>
        <Search className="size-4" />
      </Button>
    );
  return (
    <div ref={box} className="flex w-[200px] items-center gap-1 rounded-md border px-2">
      <Search className="size-3.5 shrink-0 text-muted-foreground" />
      <input autoFocus value={text} onChange={(e) => setText(e.target.value)} placeholder={t("search_text", "Pesquisar")} className="h-7 min-w-0 flex-1 bg-transparent text-sm outline-none" />
      {text !== "" && (
        <button type="button" aria-label={t("clean_text", "Limpar")} onClick={() => setText("")}>
          <X className="size-3.5" />
        </button>
      )}
    </div>
  );
}

/** The two screens as underlined links. */
export function ScreenLinks<S extends string>({ screens, value, onChange }: { screens: Array<{ key: S; label: string }>; value: S; onChange: (screen: S) => void }) {
  return (
    <div role="tablist" className="flex items-center gap-3 text-sm">
      {screens.map((s) => (
        <button
          key={s.key}
          type="button"
          role="tab"
          aria-selected={value === s.key}
          onClick={() => value !== s.key && onChange(s.key)}
          className={value === s.key ? "font-medium underline underline-offset-4" : "text-muted-foreground hover:text-foreground"}
        >
          {s.label}
        </button>
      ))}
    </div>
  );
}
