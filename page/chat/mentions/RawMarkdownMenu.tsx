import { useEffect, useRef } from "react";
import { createPortal } from "react-dom";
import { i18n } from "../../core/translations";

/** Where the menu opened and the highlighted spans it acts on. */
export interface RawMenu {
  left: number;
  top: number;
  highlights: Element[];
}

/** The right-click menu over highlighted markdown: its one entry makes the marks plain text. */
export function RawMarkdownMenu({ menu, onRemove, onClose }: { menu: RawMenu; onRemove: () => void; onClose: () => void }) {
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    ref.current?.querySelector("button")?.focus();
    const onPress = (event: MouseEvent) => {
      if (!ref.current?.contains(event.target as Node)) onClose();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose();
    };
    document.addEventListener("mousedown", onPress);
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("mousedown", onPress);
      document.removeEventListener("keydown", onKey);
    };
  }, [onClose]);
  return createPortal(
    <div ref={ref} role="menu" data-state="open" data-slot="raw-markdown-menu" className="bg-popover fixed z-[1000] rounded-md border p-1 text-sm shadow-lg" style={{ left: menu.left, top: menu.top }}>
      <button type="button" role="menuitem" className="hover:bg-accent focus:bg-accent w-full rounded px-3 py-1.5 text-left outline-none" onClick={onRemove}>
        {i18n.t("chat_page.composer.remove_formatting", "Remover formatação")}
      </button>
    </div>,
    document.body,
  );
}
