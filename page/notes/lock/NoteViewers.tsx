import { UserAvatar } from "../../core/components";
import type { Note } from "../api/note-records";
import type { NoteViewer } from "./use-note-viewers";

const SHOWN = 3;

/** "Vendo agora": up to three faces of the others with the note open, and how many more. */
export function NoteViewers({ viewers, note }: { viewers: NoteViewer[]; note: Note }) {
  if (viewers.length === 0) return null;
  const photoOf = (viewer: NoteViewer) => note.users.find((person) => person.id === viewer.id)?.profile_photo_path ?? viewer.avatar;
  return (
    <div data-slot="note-viewers" className="flex items-center gap-2">
      <span className="text-xs text-gray-500">Vendo agora</span>
      <span className="flex -space-x-1.5">
        {viewers.slice(0, SHOWN).map((viewer) => (
          <UserAvatar key={viewer.id} size="sm" className="ring-2 ring-white dark:ring-gray-900" user={{ id: viewer.id, name: viewer.name, profile_photo_path: photoOf(viewer) }} />
        ))}
      </span>
      {viewers.length > SHOWN && <span data-slot="note-viewers-more" className="text-xs text-gray-500">+{viewers.length - SHOWN}</span>}
    </div>
  );
}
