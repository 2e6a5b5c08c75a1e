import { CalloutPlugin } from "@platejs/callout/react";
import type { TElement } from "platejs";
import { useEditorRef, useReadOnly } from "platejs/react";
import { useEffect, useState, type ReactNode } from "react";
import { Popover, PopoverContent, PopoverTrigger } from "../../../core/ui";
import { loadEmojis, searchEmojis, type EmojiEntry } from "../suggestion/emoji-search";

interface ElementProps {
  attributes: Record<string, unknown>;
  element: TElement;
  children?: ReactNode;
}

const LAST_ICON_KEY = "vorn:callout-icon";
export const DEFAULT_CALLOUT_ICON = "💡";

/** The icon new callouts take: the last one chosen on this device. */
export function lastCalloutIcon(): string {
  try {
    return localStorage.getItem(LAST_ICON_KEY) || DEFAULT_CALLOUT_ICON;
  } catch {
    return DEFAULT_CALLOUT_ICON;
  }
}

function rememberIcon(icon: string) {
  try {
    localStorage.setItem(LAST_ICON_KEY, icon);
  } catch {
    // private mode: the next callout takes the default
  }
}

function EmojiGrid({ onPick }: { onPick: (emoji: EmojiEntry) => void }) {
  const [all, setAll] = useState<EmojiEntry[]>([]);
  const [search, setSearch] = useState("");
  const [hovered, setHovered] = useState<EmojiEntry>();
  useEffect(() => {
    void loadEmojis().then(setAll);
  }, []);
  const shown = search ? searchEmojis(all, search) : all.slice(0, 400);
  return (
    <div className="flex h-[23rem] flex-col">
      <input autoFocus value={search} onChange={(event) => setSearch(event.target.value)} placeholder="Search" className="m-2 rounded border bg-transparent px-2 py-1 text-sm outline-none" />
      <div className="grid flex-1 grid-cols-8 content-start overflow-y-auto px-2">
        {shown.map((emoji) => (
          <button key={emoji.id} type="button" aria-label={emoji.name} onMouseEnter={() => setHovered(emoji)} onClick={() => onPick(emoji)} className="grid size-9 place-items-center rounded text-xl hover:bg-muted">
            {emoji.native}
          </button>
        ))}
        {search && shown.length === 0 && <p className="col-span-8 p-2 text-sm text-muted-foreground">No emoji found</p>}
      </div>
      <div className="border-t px-2 py-1 text-xs text-muted-foreground">{hovered ? `${hovered.native} ${hovered.name} :${hovered.id}:` : "Pick an emoji…"}</div>
    </div>
  );
}

export function CalloutElement({ attributes, element, children }: ElementProps) {
  const editor = useEditorRef();
  const readOnly = useReadOnly();
  const [open, setOpen] = useState(false);
  const icon = typeof element.icon === "string" && element.icon ? element.icon : DEFAULT_CALLOUT_ICON;
  const background = typeof element.backgroundColor === "string" ? element.backgroundColor : undefined;
  return (
    <div {...attributes} data-slot="callout" className="my-1 flex gap-2 rounded-md bg-muted p-4 pl-3" style={background ? { backgroundColor: background } : undefined}>
      <Popover open={open && !readOnly} onOpenChange={setOpen}>
        <PopoverTrigger asChild>
          <button type="button" contentEditable={false} aria-label="Ícone" className="size-6 shrink-0 select-none text-lg leading-6">
            {icon}
          </button>
        </PopoverTrigger>
        <PopoverContent className="w-[320px] p-0" align="start">
          <EmojiGrid
            onPick={(emoji) => {
              editor.tf.setNodes({ icon: emoji.native }, { at: editor.api.findPath(element) });
              rememberIcon(emoji.native);
              setOpen(false);
            }}
          />
        </PopoverContent>
      </Popover>
      <div className="min-w-0 flex-1">{children}</div>
    </div>
  );
}

export const calloutKit = [CalloutPlugin.withComponent(CalloutElement)];
