import { Bold, Code, Italic, Link2, List, ListOrdered, Quote, SquareCode, Strikethrough, Underline, type LucideIcon } from "lucide-react";
import { Fragment, useRef, useState, type RefObject } from "react";
import { normalizeUrl } from "../../core/hooks";
import { i18n } from "../../core/translations";
import { Button } from "../../core/ui/button";
import { cn } from "../../core/ui/cn";
import { Input, Label } from "../../core/ui/form-controls";
import { Popover, PopoverAnchor, PopoverContent } from "../../core/ui/popover";
import { toast } from "../../core/ui/toast";
import type { MentionTextareaHandle } from "../mentions";
import { placeCaret } from "./caret-markers";
import { isDisabled, isShownActive, type ActiveFormats, type Format, type PendingCode } from "./formatting-state";

const BUTTONS: { format: Format; icon: LucideIcon; key: string; title: string; separatorAfter?: boolean }[] = [
  { format: "bold", icon: Bold, key: "bold", title: "Negrito (Ctrl+B)" },
  { format: "italic", icon: Italic, key: "italic", title: "Itálico (Ctrl+I)" },
  { format: "underline", icon: Underline, key: "underline", title: "Sublinhado (Ctrl+U)" },
  { format: "strike", icon: Strikethrough, key: "strike", title: "Tachado", separatorAfter: true },
  { format: "link", icon: Link2, key: "link", title: "Adicionar link" },
  { format: "number", icon: ListOrdered, key: "number", title: "Lista numerada" },
  { format: "bullet", icon: List, key: "bullet", title: "Lista com marcadores" },
  { format: "quote", icon: Quote, key: "quote", title: "Citação bloco", separatorAfter: true },
  { format: "code", icon: Code, key: "code", title: "Código em linha" },
  { format: "codeblock", icon: SquareCode, key: "codeblock", title: "Bloco de código" },
];

export interface FormattingToolbarProps {
  field: RefObject<MentionTextareaHandle | null>;
  activeFormats: ActiveFormats;
  pendingCode: PendingCode;
  onFormat: (format: Exclude<Format, "link">) => void;
  className?: string;
}

const t = (key: string, fallback: string) => i18n.t(`chat_page.formatting.${key}`, fallback);

/** The formatting buttons over a message field; they act on mouse press and leave the focus in the field. */
export function FormattingToolbar({ field, activeFormats, pendingCode, onFormat, className }: FormattingToolbarProps) {
  const [linkOpen, setLinkOpen] = useState(false);
  const [label, setLabel] = useState("");
  const [address, setAddress] = useState("");
  const remembered = useRef<Range | null>(null);

  const close = () => {
    setLinkOpen(false);
    setLabel("");
    setAddress("");
    remembered.current = null;
  };

  const openLink = () => {
    const element = field.current?.element;
    const selection = document.getSelection();
    const range = selection && selection.rangeCount > 0 ? selection.getRangeAt(0) : null;
    remembered.current = element && range && element.contains(range.commonAncestorContainer) ? range.cloneRange() : null;
    setLabel(remembered.current?.toString() ?? "");
    setAddress("");
    setLinkOpen(true);
  };

  const insertLink = () => {
    const url = normalizeUrl(address);
    if (!url) {
      toast.error(t("invalid_url", "URL inválida"));
      return;
    }
    const element = field.current?.element;
    const selection = document.getSelection();
    const current = selection && selection.rangeCount > 0 ? selection.getRangeAt(0) : null;
    const range = remembered.current ?? (element && current && element.contains(current.commonAncestorContainer) ? current : null);
    if (element && range) {
      const link = document.createElement("a");
      link.href = url;
      link.textContent = label.trim() || url;
      range.deleteContents();
      range.insertNode(link);
      element.focus();
      const after = document.createRange();
      after.setStartAfter(link);
      after.collapse(true);
      placeCaret(after);
      element.dispatchEvent(new Event("input", { bubbles: true }));
    }
    close();
  };

  const act = (format: Format) => (format === "link" ? openLink() : onFormat(format));

  return (
    <Popover open={linkOpen} onOpenChange={(open) => (open ? undefined : close())}>
      <PopoverAnchor asChild>
        <div data-slot="formatting-toolbar" role="toolbar" aria-label={t("label", "Formatação")} className={cn("flex items-center gap-0.5", className)}>
          {BUTTONS.map(({ format, icon: Icon, key, title, separatorAfter }) => {
            const text = t(key, title);
            const active = isShownActive(format, activeFormats, pendingCode, linkOpen);
            return (
              <Fragment key={format}>
                <button
                  type="button"
                  title={text}
                  aria-label={text}
                  aria-pressed={active}
                  data-format={format}
                  disabled={isDisabled(format, activeFormats)}
                  // On press, before the field would lose the focus.
                  onMouseDown={(event) => {
                    event.preventDefault();
                    act(format);
                  }}
                  // A press from the keyboard comes as a click alone.
                  onClick={(event) => (event.detail === 0 ? act(format) : undefined)}
                  className={cn(
                    "flex size-7 items-center justify-center rounded-md text-muted-foreground hover:bg-muted hover:text-foreground disabled:opacity-40",
                    active && "bg-muted text-foreground",
                  )}
                >
                  <Icon className="size-4" aria-hidden="true" />
                </button>
                {separatorAfter ? <span className="mx-1 h-4 w-px bg-border" aria-hidden="true" /> : null}
              </Fragment>
            );
          })}
        </div>
      </PopoverAnchor>
      <PopoverContent
        side="top"
        align="start"
        className="grid w-72 gap-3"
        onOpenAutoFocus={(event) => {
          event.preventDefault();
          (event.currentTarget as HTMLElement).querySelector<HTMLInputElement>("#formatting-link-url")?.focus();
        }}
      >
        <div className="grid gap-1.5">
          <Label htmlFor="formatting-link-text">{t("link_text", "Texto")}</Label>
          <Input id="formatting-link-text" value={label} onChange={(event) => setLabel(event.target.value)} placeholder={t("link_text_placeholder", "Texto exibido")} />
        </div>
        <div className="grid gap-1.5">
          <Label htmlFor="formatting-link-url">{t("link_url", "Link")}</Label>
          <Input
            id="formatting-link-url"
            value={address}
            onChange={(event) => setAddress(event.target.value)}
            placeholder="https://exemplo.com"
            onKeyDown={(event) => {
              if (event.key !== "Enter") return;
              event.preventDefault();
              if (address.trim() !== "") insertLink();
            }}
          />
        </div>
        <div className="flex justify-end gap-2">
          <Button size="sm" variant="ghost" onClick={close}>
            {t("cancel", "Cancelar")}
          </Button>
          <Button size="sm" onClick={insertLink} disabled={address.trim() === ""}>
            {t("insert", "Inserir")}
          </Button>
        </div>
      </PopoverContent>
    </Popover>
  );
}
