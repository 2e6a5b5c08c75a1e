import { useState } from "react";
import { notePresenceChannel, useNotePresence } from "./note-presence";

export interface NoteViewer {
  id: number;
  name: string;
  avatar: string | null;
}

interface PresenceMember {
  id: string | number;
  info?: { name?: unknown; avatar?: unknown; profile_photo_path?: unknown } | null;
}
interface PresenceMembers {
  each(callback: (member: PresenceMember) => void): void;
}

const textOr = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);
const viewerOf = (member: PresenceMember): NoteViewer => ({
  id: Number(member.id),
  name: textOr(member.info?.name) ?? "",
  avatar: textOr(member.info?.avatar) ?? textOr(member.info?.profile_photo_path),
});

function allOf(members: PresenceMembers | undefined): NoteViewer[] {
  const list: NoteViewer[] = [];
  members?.each((member) => list.push(viewerOf(member)));
  return list;
}

/** Who else has the note open: the members of its presence channel but the signed-in user. */
export function useNoteViewers(noteId: number, currentUserId: number | undefined, enterpriseId: number | string | undefined): NoteViewer[] {
  const name = notePresenceChannel(enterpriseId, noteId);
  const [state, setState] = useState<{ name: string | null; viewers: NoteViewer[] }>({ name, viewers: [] });
  const viewers = state.name === name ? state.viewers : [];
  const update = (change: (list: NoteViewer[]) => NoteViewer[]) => setState((current) => ({ name, viewers: change(current.name === name ? current.viewers : []) }));

  useNotePresence(
    name,
    {
      "pusher:subscription_succeeded": (members: PresenceMembers) => update(() => allOf(members)),
      "pusher:member_added": (member: PresenceMember) => update((list) => (list.some((v) => v.id === Number(member.id)) ? list : [...list, viewerOf(member)])),
      "pusher:member_removed": (member: PresenceMember) => update((list) => list.filter((v) => v.id !== Number(member.id))),
    },
    // a channel another hook already holds has its members in place
    (channel) => {
      const held = channel as unknown as { subscribed?: boolean; members?: PresenceMembers };
      if (held.subscribed && held.members) update(() => allOf(held.members));
    },
  );
  return viewers.filter((viewer) => viewer.id !== currentUserId);
}
