import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../core/ui/button";
import type { ChatDetail, ChatSummary } from "../api/chat-records";
import { FormattingToolbar, useComposerFormatting } from "../formatting";
import { MentionTextarea, useMentionCandidates, type MentionEntry, type MentionTextareaHandle } from "../mentions";
import type { Mention } from "../sending/message-sending";

export interface EditFormProps {
  chat: ChatSummary | ChatDetail | null;
  initialText: string;
  onCancel: () => void;
  onSave: (text: string, mentions: Mention[]) => Promise<boolean>;
}

const numericMentions = (entries: readonly MentionEntry[]): Mention[] =>
  entries.flatMap((entry) => (typeof entry.user_id === "number" ? [{ user_id: entry.user_id }] : []));

/** The inline edit of an own message: Enter saves, Escape (or Arrow Down before any change) cancels. */
export function EditForm({ chat, initialText, onCancel, onSave }: EditFormProps) {
  const { t } = useTranslation();
  const [text, setText] = useState(initialText);
  const [entries, setEntries] = useState<MentionEntry[]>([]);
  const [saving, setSaving] = useState(false);
  const field = useRef<MentionTextareaHandle>(null);
  const candidates = useMentionCandidates(chat);
  const formatting = useComposerFormatting(field);
  useEffect(() => field.current?.focus(true), []);

  const save = async () => {
    if (saving || text.trim() === "") return;
    setSaving(true);
    const saved = await onSave(text, numericMentions(entries));
    setSaving(false);
    if (saved) onCancel();
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (formatting.takePendingKey(event)) return;
    // Arrow Down leaves an edit opened by mistake (Arrow Up in the composer) while nothing was changed.
    const untouchedDown = event.key === "ArrowDown" && !event.shiftKey && text === initialText;
    if (event.key === "Escape" || untouchedDown) {
      event.preventDefault();
      onCancel();
    } else if (event.key === "Enter" && !event.shiftKey && !event.defaultPrevented) {
      event.preventDefault();
      void save();
    }
  };
  return (
    <div data-slot="edit-form" className="my-1 rounded-md border bg-background p-2">
      <FormattingToolbar field={field} activeFormats={formatting.activeFormats} pendingCode={formatting.pendingCode} onFormat={formatting.applyFormatting} className="mb-1 border-b pb-1" />
      <MentionTextarea
        ref={field}
        value={text}
        onChange={setText}
        onMentionsChange={setEntries}
        environmentId={candidates.environmentId}
        usersOverride={candidates.usersOverride}
        strictUsersList={candidates.strictUsersList}
        highlightRawMarkdown
        onKeyDown={onKeyDown}
        onBlur={() => formatting.setPendingCode(null)}
        className="text-sm"
      />
      <div className="mt-2 flex items-center justify-between gap-2">
        <span className="text-xs text-muted-foreground">{t("chat_page.edit_form.hint", "Esc para cancelar · Enter para salvar")}</span>
        <div className="flex gap-2">
          <Button size="sm" variant="ghost" onClick={onCancel}>
            {t("chat_page.edit_form.cancel", "Cancelar")}
          </Button>
          <Button size="sm" onClick={() => void save()} disabled={saving || text.trim() === ""}>
            {t("chat_page.edit_form.save", "Salvar")}
          </Button>
        </div>
      </div>
    </div>
  );
}
