import { Smile } from "lucide-react";
import { useState } from "react";
import { EmojiPicker } from "../../chat";
import { Button, Dialog, DialogClose, DialogContent, DialogFooter, DialogHeader, DialogTitle, Popover, PopoverContent, PopoverTrigger, Textarea } from "../../core/ui";
import type { WpMessage } from "../api/wp-records";
import { WP_MAX_TEXT_LENGTH } from "../composer/wp-limits";
import { MessageText } from "./MessageText";

interface Props {
  message: WpMessage;
  /** Saves the new text; resolves true when the service took it. */
  onSave: (content: string) => Promise<boolean>;
  onClose: () => void;
}

/** Corrects an own text: a preview of the bubble, the field, and "Salvar". */
export function WpEditMessageDialog({ message, onSave, onClose }: Props) {
  const [text, setText] = useState(message.text);
  const [saving, setSaving] = useState(false);
  const save = async () => {
    const next = text.trim();
    if (next === "" || next === message.text.trim()) return onClose();
    setSaving(true);
    const saved = await onSave(next);
    setSaving(false);
    if (saved) onClose();
  };
  return (
    <Dialog open onOpenChange={(open) => !open && !saving && onClose()}>
      <DialogContent className="sm:max-w-md">
        <DialogHeader>
          <DialogTitle>Editar mensagem</DialogTitle>
        </DialogHeader>
        <div className="self-end rounded-lg bg-emerald-100 px-3 py-2 text-sm dark:bg-emerald-900" data-testid="wp-edit-preview">
          <MessageText text={text} />
          <div className="mt-1 flex justify-end gap-1 text-[11px] text-muted-foreground">
            <span>Editada</span>
            <span>{message.time}</span>
          </div>
        </div>
        <div className="flex items-end gap-2">
          <Popover>
            <PopoverTrigger asChild>
              <Button type="button" variant="ghost" size="icon" aria-label="Emoji">
                <Smile className="size-4" />
              </Button>
            </PopoverTrigger>
            <PopoverContent className="w-auto p-0">
              <EmojiPicker onPick={(emoji) => setText((now) => (now + emoji).slice(0, WP_MAX_TEXT_LENGTH))} />
            </PopoverContent>
          </Popover>
          <Textarea
            aria-label="Texto da mensagem"
            value={text}
            maxLength={WP_MAX_TEXT_LENGTH}
            autoFocus
            rows={1}
            className="field-sizing-content max-h-48 min-h-9 flex-1 resize-none"
            onFocus={(event) => event.currentTarget.select()}
            onChange={(event) => setText(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Enter" && !event.shiftKey) {
                event.preventDefault();
                void save();
              } else if (event.key === "Escape") {
                event.preventDefault();
                onClose();
              }
            }}
          />
        </div>
        <DialogFooter>
          <DialogClose asChild>
            <Button type="button" variant="outline" disabled={saving}>
              Fechar
            </Button>
          </DialogClose>
          <Button type="button" onClick={() => void save()} disabled={saving || text.trim() === ""}>
            Salvar
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
