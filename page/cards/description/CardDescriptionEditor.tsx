// The card's description, edited in place: saved 500 ms after the last
// change (at once on blur and on leaving the card), and replaced by changes
// made elsewhere only while nothing of this tab's is waiting to be saved.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { PlateEditor } from "platejs/react";
import { useTranslation } from "../../core/translations";
import { toast } from "../../core/ui";
import { RichTextEditor, RichTextPreview, serializeRichText, useBoldShortcut, type EditorContextValue } from "../../editor";
import { cardStore } from "../page-cards";
import { DescriptionSync } from "./description-sync";
import { useCardContentMutation } from "./use-card-content-mutation";
import { TEXT_LIMITS, sayTextLimit } from "../../core/limits";

export const SAVE_DELAY_MS = 500;
export const LEAVE_WARNING = "Tem certeza de que deseja sair? As alterações ainda estão sendo salvas.";

export interface CardDescriptionEditorProps {
  card_id: number | string;
  card_uuid: string | null;
  content: string | null | undefined;
  disabled: boolean;
  placeholder: string;
}

export function CardDescriptionEditor({ card_id, card_uuid, content, disabled, placeholder }: CardDescriptionEditorProps) {
  const { t } = useTranslation();
  const { mutateAsync } = useCardContentMutation();
  const sync = useMemo(() => new DescriptionSync(content ?? ""), []); // eslint-disable-line react-hooks/exhaustive-deps -- one per mounted card
  const [shown, setShown] = useState({ text: content ?? "", version: 0 });
  const [busy, setBusy] = useState(false);
  const [uploading, setUploading] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const running = useRef(0);
  const latest = useRef<string | null>(null);
  const area = useRef<HTMLDivElement>(null);
  const editorRef = useRef<PlateEditor | null>(null);

  const idle = () => timer.current === null && running.current === 0;
  const settle = () => setBusy(!idle());

  const save = useCallback(async () => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
    const serialised = latest.current;
    latest.current = null;
    if (serialised === null) return settle();
    const stored = sync.beginSave(serialised);
    running.current += 1;
    try {
      await mutateAsync({ cardId: card_uuid ?? card_id, content: stored });
      cardStore.caches.patchCardInCaches({ cardId: card_id, cardUuid: card_uuid }, (card) => ({ ...card, content: stored }));
    } catch {
      sync.failedSave(serialised, stored);
      toast.error(t("something_went_wrong", "Algo deu errado. Tente novamente mais tarde."));
    } finally {
      running.current -= 1;
      settle();
    }
  }, [card_id, card_uuid, mutateAsync, sync, t]); // eslint-disable-line react-hooks/exhaustive-deps -- settle reads refs only

  // the editor's first reading of the text is its normal form, not an edit
  const onEditor = useCallback(
    (editor: PlateEditor) => {
      editorRef.current = editor;
      sync.adopt(serializeRichText(editor.children));
    },
    [sync],
  );

  const onChange = (text: string) => {
    if (disabled || !sync.edited(text)) return;
    // the service would refuse it: the text stays in the editor and is not sent
    if (text.length > TEXT_LIMITS.card_content) return sayTextLimit(TEXT_LIMITS.card_content);
    latest.current = text;
    if (timer.current) clearTimeout(timer.current);
    timer.current = setTimeout(() => void save(), SAVE_DELAY_MS);
    setBusy(true);
  };

  // a change of the cached card made elsewhere
  useEffect(() => {
    // the editor reads its text once: a new text from outside rebuilds it
    // eslint-disable-next-line react-hooks/set-state-in-effect
    if (sync.outside(content, !idle()) === "replace") setShown((now) => ({ text: content ?? "", version: now.version + 1 }));
  }, [content, sync]);

  // leaving the card sends what is still waiting
  useEffect(() => () => void (timer.current ? save() : undefined), [save]);

  useEffect(() => {
    if (!busy && !uploading) return;
    const warn = (event: BeforeUnloadEvent) => {
      event.preventDefault();
      event.returnValue = LEAVE_WARNING;
      return LEAVE_WARNING;
    };
    window.addEventListener("beforeunload", warn);
    return () => window.removeEventListener("beforeunload", warn);
  }, [busy, uploading]);

  useBoldShortcut(area, editorRef, !disabled);

  const context: EditorContextValue = useMemo(() => ({ type: "card", id: Number(card_id), onUploadingChange: setUploading }), [card_id]);

  return (
    <div
      ref={area}
      data-slot="card-description-editor"
      data-save-state={busy ? "pending" : "idle"}
      className="min-h-36"
      onBlur={(event) => {
        // a move within the editor (a toolbar, a menu) is no leaving
        if (event.relatedTarget instanceof Node && event.currentTarget.contains(event.relatedTarget)) return;
        if (timer.current) void save();
      }}
    >
      <RichTextEditor
        key={shown.version}
        // while the editor's code loads its text stands in at its height: the comment composer below stays put
        fallback={<RichTextPreview value={shown.text} className="min-h-36" />}
        value={shown.text}
        onChange={onChange}
        onEditor={onEditor}
        readOnly={disabled}
        variant="none"
        placeholder={placeholder}
        context={context}
        className="min-h-36"
        maxLength={TEXT_LIMITS.card_content}
        linkPreviews
        tableOfContents
        aria-label={t("description_text", "Descrição")}
      />
    </div>
  );
}
