import { useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Apple, Car, Clock, Flag, Hash, Leaf, Lightbulb, Smile, Trophy, type LucideIcon } from "lucide-react";
import { cn } from "../../core/ui/cn";
import {
  CATEGORY_LABELS,
  exceptSet,
  loadEmojiCatalogue,
  pickerSections,
  searchEmoji,
  type CatalogueEmoji,
  type EmojiCatalogue,
} from "./emoji-catalogue";
import { readRecentEmoji, rememberRecentEmoji } from "./recent-emoji";

export interface EmojiPickerProps {
  /** Receives the chosen emoji's character. */
  onPick: (emoji: string) => void;
  /** Emoji ids left out everywhere, the recent list included. */
  exceptIds?: readonly string[];
  className?: string;
}

const CATEGORY_ICONS: Record<string, LucideIcon> = {
  frequent: Clock,
  people: Smile,
  nature: Leaf,
  foods: Apple,
  activity: Trophy,
  places: Car,
  objects: Lightbulb,
  symbols: Hash,
  flags: Flag,
};

/** How far above a section's top the scroll position may be for it to count as the one shown. */
const ACTIVE_OFFSET = 80;
/** Tooltips wait this long after the last scroll event, so they do not flicker while the list moves. */
const TOOLTIP_QUIET_MS = 200;

function useCatalogue(): EmojiCatalogue | null {
  const [catalogue, setCatalogue] = useState<EmojiCatalogue | null>(null);
  useEffect(() => {
    let live = true;
    void loadEmojiCatalogue().then((loaded) => live && setCatalogue(loaded));
    return () => {
      live = false;
    };
  }, []);
  return catalogue;
}

function EmojiGrid({ emojis, onChoose, onHover }: { emojis: readonly CatalogueEmoji[]; onChoose: (emoji: CatalogueEmoji) => void; onHover: (emoji: CatalogueEmoji | null, target?: HTMLElement, at?: number) => void }) {
  return (
    <div role="group" className="grid grid-cols-8 gap-0.5 px-1">
      {emojis.map((emoji) => (
        <button
          key={emoji.id}
          type="button"
          aria-label={emoji.name}
          data-emoji-id={emoji.id}
          onClick={() => onChoose(emoji)}
          onMouseEnter={(event) => onHover(emoji, event.currentTarget, event.timeStamp)}
          onMouseLeave={() => onHover(null)}
          className="flex size-9 items-center justify-center rounded-md text-xl leading-none hover:bg-accent focus-visible:bg-accent focus-visible:outline-none"
        >
          {emoji.native}
        </button>
      ))}
    </div>
  );
}

/** The page's one emoji chooser: categories, search and the recently used emoji. */
export function EmojiPicker({ onPick, exceptIds, className }: EmojiPickerProps) {
  const { t } = useTranslation();
  const catalogue = useCatalogue();
  const [query, setQuery] = useState("");
  const [recentIds, setRecentIds] = useState(readRecentEmoji);
  const [activeId, setActiveId] = useState<string | null>(null);
  const [tip, setTip] = useState<{ name: string; left: number; top: number } | null>(null);
  const scroller = useRef<HTMLDivElement>(null);
  const sectionRefs = useRef(new Map<string, HTMLElement>());
  const scrolledAt = useRef(-Infinity);
  const except = useMemo(() => (catalogue ? exceptSet(catalogue, exceptIds) : new Set<string>()), [catalogue, exceptIds]);

  const sections = useMemo(() => (catalogue ? pickerSections(catalogue, recentIds, except) : []), [catalogue, recentIds, except]);
  const searching = query.trim() !== "";
  const found = useMemo(() => (catalogue && searching ? searchEmoji(catalogue, query, except) : []), [catalogue, searching, query, except]);
  const shownActive = activeId ?? sections[0]?.id ?? null;

  const label = (id: string) => {
    const entry = CATEGORY_LABELS[id];
    return entry ? t(entry.key, entry.label) : id;
  };

  const choose = (emoji: CatalogueEmoji) => {
    setRecentIds(rememberRecentEmoji(emoji.id));
    onPick(emoji.native);
  };

  const onScroll = (at: number) => {
    scrolledAt.current = at;
    setTip(null);
    const box = scroller.current;
    if (!box || searching) return;
    let current = sections[0]?.id ?? null;
    for (const section of sections) {
      const element = sectionRefs.current.get(section.id);
      if (element && element.offsetTop - ACTIVE_OFFSET <= box.scrollTop) current = section.id;
    }
    setActiveId(current);
  };

  const jumpTo = (id: string) => {
    const box = scroller.current;
    const element = sectionRefs.current.get(id);
    if (!box || !element) return;
    setQuery("");
    box.scrollTo({ top: Math.max(0, element.offsetTop - 4), behavior: "smooth" });
    setActiveId(id);
  };

  const hover = (emoji: CatalogueEmoji | null, target?: HTMLElement, at = 0) => {
    const box = scroller.current;
    if (!emoji || !target || !box || at - scrolledAt.current < TOOLTIP_QUIET_MS) {
      setTip(null);
      return;
    }
    const frame = box.getBoundingClientRect();
    const cell = target.getBoundingClientRect();
    setTip({ name: emoji.name, left: cell.left - frame.left + cell.width / 2, top: cell.top - frame.top + box.offsetTop });
  };

  let body: ReactNode;
  if (!catalogue) body = <div className="h-full animate-pulse rounded-md bg-muted/50" />;
  else if (searching)
    body =
      found.length === 0 ? (
        <p className="px-3 py-6 text-center text-sm text-muted-foreground">{t("emoji.no_results", "Nenhum emoji encontrado")}</p>
      ) : (
        <EmojiGrid emojis={found} onChoose={choose} onHover={hover} />
      );
  else
    body = sections.map((section) => (
      <section
        key={section.id}
        data-category={section.id}
        aria-label={label(section.id)}
        ref={(element) => {
          if (element) sectionRefs.current.set(section.id, element);
          else sectionRefs.current.delete(section.id);
        }}
      >
        <h3 className="sticky top-0 z-[1] bg-popover/95 px-2 py-1 text-xs font-medium text-muted-foreground">{label(section.id)}</h3>
        <EmojiGrid emojis={section.emojis} onChoose={choose} onHover={hover} />
      </section>
    ));

  return (
    <div data-slot="emoji-picker" className={cn("relative flex h-[380px] w-[352px] flex-col overflow-hidden rounded-md bg-popover text-popover-foreground", className)}>
      <div role="tablist" aria-label={t("emoji.categories_label", "Categorias")} className="flex items-center justify-between border-b px-1 py-1">
        {sections.map((section) => {
          const Icon = CATEGORY_ICONS[section.id] ?? Smile;
          const active = !searching && shownActive === section.id;
          return (
            <button
              key={section.id}
              type="button"
              role="tab"
              aria-selected={active}
              aria-label={label(section.id)}
              title={label(section.id)}
              onClick={() => jumpTo(section.id)}
              className={cn("flex size-8 items-center justify-center rounded-md text-muted-foreground hover:bg-accent", active && "bg-accent text-foreground")}
            >
              <Icon className="size-4" aria-hidden="true" />
            </button>
          );
        })}
      </div>
      <div className="px-2 py-2">
        <input
          type="search"
          autoFocus
          value={query}
          onChange={(event) => setQuery(event.target.value)}
          placeholder={t("emoji.search", "Buscar")}
          aria-label={t("emoji.search", "Buscar")}
          className="h-8 w-full rounded-md border bg-background px-2 text-sm outline-none focus-visible:ring-2 focus-visible:ring-ring"
        />
      </div>
      <div ref={scroller} onScroll={(event) => onScroll(event.timeStamp)} className="relative min-h-0 flex-1 overflow-y-auto pb-2">
        {body}
      </div>
      {tip && (
        <span
          role="tooltip"
          className="pointer-events-none absolute z-10 -translate-x-1/2 -translate-y-full rounded-md bg-foreground px-2 py-1 text-xs whitespace-nowrap text-background"
          style={{ left: tip.left, top: tip.top - 2 }}
        >
          {tip.name}
        </span>
      )}
    </div>
  );
}
