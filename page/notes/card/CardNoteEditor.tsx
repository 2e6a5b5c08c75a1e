import type { PlateEditor } from "platejs/react";
import { useQueryClient } from "@tanstack/react-query";
import { ArrowLeft } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button, toast } from "../../core/ui";
import { useAuth } from "../../auth";
import { useOptionalEnterpriseContext } from "../../companies";
import { RichTextEditor, useBoldShortcut } from "../../editor";
import { NoteVersionConflictError } from "../api/note-errors";
import type { CardNotes, Note, NoteVersionConflict } from "../api/note-records";
import { cardNotesKey } from "../data/note-keys";
import { useNoteDiscussionsHost } from "../discussions/use-note-discussions-host";
import { everyNoteList, useUpdateCardNote } from "./card-note-writes";

/** A card note saves this long after the last change, however long the typing goes on. */
export const CARD_NOTE_SAVE_DELAY_MS = 1_400;

interface CardNoteEditorProps {
  note: Note;
  cardId: number;
  canEdit: boolean;
  onBack(): void;
}

const conflictText = (conflict: NoteVersionConflict) => (conflict.updated_by?.name ? `${conflict.updated_by.name} editou esta nota.` : "Esta nota foi editada por outra pessoa.");

/** One card note open for writing, saved through the card's outbox a moment after the last change. */
export function CardNoteEditor({ note, cardId, canEdit, onBack }: CardNoteEditorProps) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const update = useUpdateCardNote(cardId);
  const userId = useAuth().user?.id;
  const companyId = useOptionalEnterpriseContext()?.enterprise?.id;
  const discussions = useNoteDiscussionsHost(note.id, userId === undefined ? undefined : Number(userId), companyId, "[card-note]");
  const [title, setTitle] = useState(note.title ?? "");
  const [conflict, setConflict] = useState<NoteVersionConflict | null>(null);
  const live = useRef({ title: note.title ?? "", body: note.description, version: note.version, dirty: false, bodySeen: false });
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const titleRef = useRef<HTMLTextAreaElement>(null);
  const editorRef = useRef<PlateEditor | null>(null);

  const send = () => {
    timer.current = null;
    const { title: sentTitle, body, version } = live.current;
    update.mutateAsync({ noteId: note.id, title: sentTitle, description: body, baseVersion: version }).then(
      (answer) => {
        if (answer?.version !== undefined) live.current.version = answer.version;
        if (live.current.title === sentTitle && live.current.body === body) live.current.dirty = false;
      },
      (failure: unknown) => {
        if (failure instanceof NoteVersionConflictError) return setConflict(failure.conflict);
        live.current.dirty = false;
        toast.error("Erro ao salvar a nota.");
      },
    );
  };
  const schedule = () => {
    live.current.dirty = true;
    if (timer.current) clearTimeout(timer.current);
    timer.current = setTimeout(send, CARD_NOTE_SAVE_DELAY_MS);
  };
  const sendRef = useRef(send);
  useEffect(() => {
    sendRef.current = send;
  });
  // closing the editor sends what waits
  useEffect(
    () => () => {
      if (!timer.current) return;
      clearTimeout(timer.current);
      sendRef.current();
    },
    [],
  );

  // another device or a refetch changed the note while nothing of ours waits: show theirs
  const [doc, setDoc] = useState({ key: 0, body: note.description });
  useEffect(() => {
    const now = live.current;
    if (now.dirty) return;
    now.version = Math.max(now.version, note.version);
    if ((note.title ?? "") !== now.title) {
      now.title = note.title ?? "";
      setTitle(now.title);
    }
    if (note.description !== now.body) {
      now.body = note.description;
      now.bodySeen = false;
      setDoc((d) => ({ key: d.key + 1, body: note.description }));
    }
  }, [note.title, note.description, note.version]);

  useEffect(() => {
    const field = titleRef.current;
    if (!field) return;
    field.focus({ preventScroll: true });
    field.setSelectionRange(field.value.length, field.value.length);
  }, []);

  const reload = () => {
    if (!conflict) return;
    const description = typeof conflict.description === "string" ? conflict.description : JSON.stringify(conflict.description);
    live.current.dirty = false;
    setConflict(null);
    client.setQueryData<CardNotes>(cardNotesKey(cardId), (data) =>
      data ? { ...data, ...everyNoteList(data, (notes) => notes.map((n) => (n.id === note.id ? { ...n, title: conflict.title, description, version: conflict.current_version } : n))) } : data,
    );
  };

  const readOnly = !canEdit || !!conflict;
  const bodyArea = useRef<HTMLDivElement>(null);
  useBoldShortcut(bodyArea, editorRef, !readOnly);
  return (
    <div data-slot="card-note-editor" className="flex min-h-0 flex-col gap-2">
      <div>
        <Button size="sm" variant="ghost" onClick={onBack}>
          <ArrowLeft />
          {t("back", "Voltar")}
        </Button>
      </div>
      {conflict && (
        <div data-slot="card-note-conflict" role="status" className="flex items-center justify-between gap-3 rounded-md border border-amber-200 bg-amber-50 px-3 py-2 text-sm text-amber-900">
          <span>{`${conflictText(conflict)} Recarregue para ver a versão mais recente.`}</span>
          <Button size="sm" variant="outline" onClick={reload}>
            Recarregar
          </Button>
        </div>
      )}
      <textarea
        ref={titleRef}
        data-slot="card-note-title"
        rows={1}
        value={title}
        readOnly={readOnly}
        placeholder={t("notes.note_title", "Digite o Título")}
        aria-label="Título da nota"
        onChange={(event) => {
          setTitle(event.target.value);
          live.current.title = event.target.value;
          schedule();
        }}
        onKeyDown={(event) => {
          if (event.key !== "Enter") return;
          event.preventDefault();
          editorRef.current?.tf.focus({ edge: "end" });
        }}
        className="font-display w-full resize-none bg-transparent px-2 text-2xl font-bold outline-none placeholder:text-gray-300"
      />
      <div ref={bodyArea} className="min-h-40">
        <RichTextEditor
          key={doc.key}
          value={doc.body}
          onEditor={(editor) => (editorRef.current = editor)}
          onChange={(body) => {
            // the editor reports its first document as it opens: that is no edit
            if (!live.current.bodySeen) {
              live.current.bodySeen = true;
              live.current.body = body;
              return;
            }
            if (body === live.current.body) return;
            live.current.body = body;
            schedule();
          }}
          readOnly={readOnly}
          placeholder={t("start_typing_editor", "Comece a digitar ou / para opcões")}
          context={{ type: "note", id: note.id }}
          discussions={discussions}
          linkPreviews
          aria-label="Conteúdo da nota"
        />
      </div>
    </div>
  );
}
