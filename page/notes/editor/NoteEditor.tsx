import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import type { PlateEditor } from "platejs/react";
import { useCallback, useEffect, useRef, useState, type ClipboardEvent, type FocusEvent, type KeyboardEvent } from "react";
import { insertPreviewAtTop, RichTextEditor, serializeRichText, type DiscussionHostValue } from "../../editor";
import { toast } from "../../core/ui/toast";
import { notesApi } from "../api/notes-api";
import type { Note, NoteVersionConflict } from "../api/note-records";
import { patchNoteInLists } from "../data/note-cache";
import { noteKeys } from "../data/note-keys";
import { restoreNoteHistory, storeNoteHistory } from "./note-history";
import { pastedAddress, titleFromAddress } from "./title-address-paste";
import { NoteSaver, type SaverDeps } from "./note-saver";
import { keepPendingEdits, takePendingEdits } from "./pending-edits";
import { BODY_MAX_BYTES, cutToBytes, fitsBytes, TITLE_MAX_BYTES } from "./text-limits";

export interface NoteHistoryState {
  canUndo: boolean;
  canRedo: boolean;
  undo: () => void;
  redo: () => void;
}

export interface NoteEditorProps {
  note: Note;
  disabled: boolean;
  lockedByOther: boolean;
  /** The note's discussions; absent until the signed-in user is known. */
  discussions?: DiscussionHostValue;
  onTitleChange: (title: string) => void;
  onContentChange: (description: string) => void;
  onHistoryChange?: (history: NoteHistoryState) => void;
  onDirtyChange?: (dirty: boolean) => void;
  onFocusChange?: (focused: boolean) => void;
  onVersionConflict: (conflict: NoteVersionConflict) => void;
  onContentDrift?: () => void;
}

type SaverState = { dirty: boolean; saving: boolean };

const LEAVE_WARNING = "Tem certeza de que deseja sair? As alterações ainda estão sendo salvas.";

/** Title and body of the open note, saved by themselves a moment after each change. */
export function NoteEditor(props: NoteEditorProps) {
  const { note, disabled, lockedByOther } = props;
  const queryClient = useQueryClient();
  const latest = useRef(props);
  useEffect(() => {
    latest.current = props;
  });

  const [start] = useState(() => {
    const pending = takePendingEdits(note.clientId);
    return {
      title: pending?.titleDirty ? pending.title : (note.title ?? ""),
      info: pending?.titleDirty ? pending.info : note.info,
      body: pending?.descDirty ? pending.content : note.description,
      titleDirty: !!pending?.titleDirty,
      bodyDirty: !!pending?.descDirty,
    };
  });
  const [title, setTitle] = useState(start.title);
  const latestTitle = useRef(title);
  useEffect(() => {
    latestTitle.current = title;
  }, [title]);
  const [state, setState] = useState<SaverState>({ dirty: start.titleDirty || start.bodyDirty, saving: false });
  const warned = useRef({ title: false, body: false });
  const editorRef = useRef<PlateEditor | null>(null);
  const pendingPreview = useRef<string | null>(null);

  const [saver] = useState(
    () =>
      new NoteSaver(saverDeps(queryClient, setState), {
        id: note.id,
        title: start.title,
        info: start.info,
        body: start.body,
        version: note.version,
        titleDirty: start.titleDirty,
        bodyDirty: start.bodyDirty,
      }),
  );

  // a refused stale save goes to whichever page callback is current
  useEffect(() => saver.onConflict((conflict) => latest.current.onVersionConflict(conflict)), [saver]);

  useEffect(() => {
    latest.current.onDirtyChange?.(state.dirty);
  }, [state.dirty]);

  // the real id arrived for a note typed into while it was being created
  useEffect(() => {
    if (note.id > 0 && saver.id !== note.id) saver.setId(note.id, note.version);
    // the version only matters at this moment; later ones come from the saves themselves
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [note.id, saver]);

  // edits handed over from the time the note had no id yet are saved once it has one
  useEffect(() => saver.resume(), [saver]);

  useEffect(() => {
    saver.setDisabled(disabled, lockedByOther ? "lock" : "other");
  }, [disabled, lockedByOther, saver]);

  // leaving the page while something is unsaved asks first
  useEffect(() => {
    if (!state.dirty && !state.saving) return;
    const warn = (event: BeforeUnloadEvent) => {
      event.preventDefault();
      event.returnValue = LEAVE_WARNING;
      return LEAVE_WARNING;
    };
    window.addEventListener("beforeunload", warn);
    return () => window.removeEventListener("beforeunload", warn);
  }, [state.dirty, state.saving]);

  // the page's copy of the body changed from outside while nothing is unsaved here
  useEffect(() => {
    if (!saver.dirty && !saver.isSaving && note.description !== saver.body && note.description !== start.body) latest.current.onContentDrift?.();
  }, [note.description, saver, start.body]);

  useEffect(
    () => () => {
      const clientId = latest.current.note.clientId;
      if (saver.id <= 0 && clientId && saver.dirty) {
        saver.cancel();
        keepPendingEdits(clientId, { title: saver.title, info: saver.info, content: saver.body, titleDirty: saver.marked("title"), descDirty: saver.marked("body") });
      } else {
        saver.end();
      }
      if (editorRef.current && saver.id > 0) storeNoteHistory(editorRef.current, saver.id, saver.body);
    },
    [saver],
  );

  // told on every change, but passed on only when undo or redo becomes possible or impossible:
  // each report re-renders the pane around the editor, which typing should not do
  const reported = useRef<NoteHistoryState & { editor: PlateEditor } | null>(null);
  const reportHistory = useCallback(() => {
    const editor = editorRef.current;
    if (!editor) return;
    const canUndo = editor.history.undos.length > 0;
    const canRedo = editor.history.redos.length > 0;
    const last = reported.current;
    if (last && last.editor === editor && last.canUndo === canUndo && last.canRedo === canRedo) return;
    const refocus = (run: () => void) => () => {
      run();
      editor.tf.focus();
    };
    const next = { canUndo, canRedo, undo: refocus(() => editor.tf.undo()), redo: refocus(() => editor.tf.redo()) };
    reported.current = { ...next, editor };
    latest.current.onHistoryChange?.(next);
  }, []);

  const onEditor = useCallback(
    (editor: PlateEditor) => {
      editorRef.current = editor;
      // the first accepted body is the document as the editor opened it
      if (!saver.marked("body")) saver.acceptOpened(serializeRichText(editor.children));
      if (saver.id > 0) restoreNoteHistory(editor, saver.id, saver.body);
      // an address pasted into the title before the body's editor had loaded gets its preview now
      if (pendingPreview.current) insertPreviewAtTop(editor, pendingPreview.current);
      pendingPreview.current = null;
      reportHistory();
    },
    [saver, reportHistory],
  );

  const acceptTitle = (raw: string) => {
    const cut = cutToBytes(raw, TITLE_MAX_BYTES);
    if (cut !== raw) {
      if (!warned.current.title) toast.warning("O título atingiu o limite de tamanho.");
      warned.current.title = true;
    } else warned.current.title = false;
    setTitle(cut);
    saver.editTitle(cut);
    latest.current.onTitleChange(cut);
  };

  const onBodyChange = (json: string) => {
    reportHistory();
    if (json === saver.body) return;
    if (json.length > saver.body.length && !fitsBytes(json, BODY_MAX_BYTES)) {
      if (!warned.current.body) toast.warning("A nota atingiu o limite de tamanho.");
      warned.current.body = true;
      editorRef.current?.tf.undo();
      return;
    }
    warned.current.body = false;
    saver.editBody(json);
    latest.current.onContentChange(json);
  };

  const onTitleKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === "Enter" && !event.shiftKey) {
      event.preventDefault();
      editorRef.current?.tf.focus({ edge: "end" });
    }
  };

  const onTitlePaste = (event: ClipboardEvent<HTMLTextAreaElement>) => {
    const address = pastedAddress(event.clipboardData);
    if (address) {
      event.preventDefault();
      if (!editorRef.current) pendingPreview.current = address;
      void titleFromAddress(address, editorRef.current, acceptTitle, () => latestTitle.current);
      return;
    }
    // a pasted title never holds line breaks
    const text = event.clipboardData.getData("text/plain");
    if (!/[\r\n]/.test(text)) return;
    event.preventDefault();
    const target = event.currentTarget;
    const next = target.value.slice(0, target.selectionStart) + text.replace(/\s*[\r\n]+\s*/g, " ") + target.value.slice(target.selectionEnd);
    acceptTitle(next);
  };

  const titleRef = useRef<HTMLTextAreaElement | null>(null);
  useEffect(() => {
    const field = titleRef.current;
    if (!field) return;
    field.style.height = "auto";
    field.style.height = `${field.scrollHeight}px`;
  }, [title]);
  useEffect(() => {
    const field = titleRef.current;
    if (field && !field.value && !disabled) {
      field.focus();
      field.setSelectionRange(field.value.length, field.value.length);
    }
    // only when the editor opens
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // focus inside a popover of the body (a comment being written) reaches here through React's tree
  // but is not editing the note: it must not take the edit lock from whoever types
  const inNote = (event: FocusEvent) => event.currentTarget.contains(event.target as Node);
  const focusIn = (event: FocusEvent) => inNote(event) && latest.current.onFocusChange?.(true);
  const focusOut = (event: FocusEvent) => inNote(event) && latest.current.onFocusChange?.(false);
  const onBodyKey = (event: KeyboardEvent) => shiftTabToTitle(event, editorRef.current, titleRef.current, disabled);

  return (
    <div data-slot="note-editor" data-dirty={state.dirty} data-saving={state.saving} className="flex min-h-0 flex-1 flex-col">
      <textarea
        ref={titleRef}
        data-slot="note-title"
        rows={1}
        value={title}
        placeholder="Digite o Título"
        aria-label="Título da nota"
        disabled={disabled}
        onChange={(event) => acceptTitle(event.target.value)}
        onKeyDown={onTitleKey}
        onPaste={onTitlePaste}
        onFocus={focusIn}
        onBlur={focusOut}
        className="font-display w-full resize-none overflow-hidden bg-transparent px-[100px] pt-6 pb-2 text-3xl font-bold outline-none placeholder:text-gray-300 disabled:cursor-default"
      />
      <div className="min-h-0 flex-1" onFocus={focusIn} onBlur={focusOut} onKeyDown={onBodyKey}>
        <RichTextEditor
          value={start.body}
          onChange={onBodyChange}
          onEditor={onEditor}
          variant="fullWidth"
          placeholder="Comece a digitar ou / para opcões"
          readOnly={disabled}
          context={{ type: "note", id: note.id }}
          discussions={props.discussions}
          linkPreviews
          tableOfContents
          aria-label="Conteúdo da nota"
        />
      </div>
    </div>
  );
}

/** The saver's side effects: the lists patched, the page told of a conflict, failures shown, the state mirrored. */
function saverDeps(queryClient: QueryClient, setState: (update: (prev: SaverState) => SaverState) => void): SaverDeps {
  return {
    saveTitle: (id, text, info, base) => notesApi.saveNoteTitle(id, text, info, base),
    saveBody: (id, description, base) => notesApi.saveNoteDescription(id, description, base),
    onSaved: (kind, id, fields) => {
      patchNoteInLists(queryClient, id, { ...(kind === "title" ? { title: fields.title, info: fields.info } : { description: fields.description }), updated_at: new Date().toISOString() });
      if (kind === "body") void queryClient.invalidateQueries({ queryKey: noteKeys.note(id) });
    },
    onError: (kind) => toast.error(kind === "title" ? "Erro ao salvar título." : "Erro ao salvar conteúdo."),
    onStateChange: (next) => setState((prev) => (prev.dirty === next.dirty && prev.saving === next.saving ? prev : next)),
  };
}

/** Shift+Tab in a block that is not indented goes back to the title; in an indented block the editor outdents. */
function shiftTabToTitle(event: KeyboardEvent, editor: PlateEditor | null, title: HTMLTextAreaElement | null, disabled: boolean) {
  if (disabled || !editor || !title || event.key !== "Tab" || !event.shiftKey) return;
  const block = editor.api.block();
  const indent = (block?.[0] as { indent?: number } | undefined)?.indent ?? 0;
  if (indent > 0) return;
  event.preventDefault();
  title.focus();
  title.setSelectionRange(title.value.length, title.value.length);
}

