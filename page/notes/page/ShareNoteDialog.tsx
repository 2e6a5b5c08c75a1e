import { useQueryClient } from "@tanstack/react-query";
import { useEnterpriseMembers } from "../../companies";
import { noteShareLink } from "../../core/links";
import { toast } from "../../core/ui/toast";
import { ShareDialogModal, type ShareEntry, type ShareUser } from "../../environments";
import { notesApi } from "../api/notes-api";
import type { Note, NotePerson } from "../api/note-records";
import { invalidateNotesLists, patchNoteInLists } from "../data/note-cache";
import { noteKeys } from "../data/note-keys";
import { useNoteUsers } from "../data/note-queries";
import type { NoteTab } from "../list/note-list";

const letterOf = (name: string) => (name.trim()[0] ?? "?").toUpperCase();
const asShareUser = (person: { id: number; name?: string | null; email?: string | null; profile_photo_path?: string | null }): ShareUser => ({
  id: person.id,
  name: person.name || person.email || "—",
  email: person.email ?? "",
  avatarUrl: person.profile_photo_path ?? null,
  color: null,
  letter: letterOf(person.name || person.email || "?"),
});

interface ShareNoteDialogProps {
  note: Note;
  tab: NoteTab;
  userId: number | undefined;
  companyId: number;
  companyUuid: string;
  onClose: () => void;
}

/** Who the note is shared with; only its owner opens it. */
export function ShareNoteDialog({ note, tab, userId, companyId, companyUuid, onClose }: ShareNoteDialogProps) {
  const queryClient = useQueryClient();
  const users = useNoteUsers(note.id, true);
  const members = useEnterpriseMembers(companyId);
  const shared = (users.data ?? []).filter((u) => u.id !== userId);
  const candidates = (members.data ?? [])
    .filter((m) => !m.removed_at && m.user.id !== userId && !shared.some((s) => s.id === m.user.id))
    .map((m) => asShareUser(m.user));
  const entries: ShareEntry[] = shared.map((person) => ({ user: asShareUser(person), role: "member", isSelf: false, isImplicit: false }));

  const setPeople = (change: (people: NotePerson[]) => NotePerson[]) => {
    queryClient.setQueryData<NotePerson[]>(noteKeys.users(note.id), (people) => change(people ?? note.users));
    const next = change(queryClient.getQueryData<NotePerson[]>(noteKeys.users(note.id)) ?? note.users);
    patchNoteInLists(queryClient, note.id, { users: next });
  };
  const settle = () => {
    void queryClient.invalidateQueries({ queryKey: noteKeys.users(note.id) });
    void invalidateNotesLists(queryClient);
  };

  const invite = async (personId: number) => {
    const member = members.data?.find((m) => m.user.id === personId)?.user;
    const person: NotePerson = { id: personId, name: member?.name ?? "", email: member?.email ?? "", profile_photo_path: member?.profile_photo_path ?? null };
    setPeople((people) => (people.some((p) => p.id === personId) ? people : [...people, person]));
    try {
      await notesApi.shareNoteWithUser(note.id, personId, companyId);
      toast.success("Nota compartilhada");
      return true;
    } catch {
      setPeople((people) => people.filter((p) => p.id !== personId));
      toast.error("Não foi possível compartilhar.");
      return false;
    } finally {
      settle();
    }
  };

  const remove = async (personId: number) => {
    const removed = (queryClient.getQueryData<NotePerson[]>(noteKeys.users(note.id)) ?? note.users).find((p) => p.id === personId);
    setPeople((people) => people.filter((p) => p.id !== personId));
    try {
      await notesApi.unshareNoteWithUser(note.id, personId, companyId);
      toast.success("Acesso removido");
    } catch {
      if (removed) setPeople((people) => [...people, removed]);
      toast.error("Não foi possível remover o acesso.");
    } finally {
      settle();
    }
  };

  return (
    <ShareDialogModal
      open
      onOpenChange={(open) => !open && onClose()}
      title="Compartilhar nota"
      description="Adicione pessoas da empresa para colaborar nesta nota."
      members={entries}
      membersLoading={users.isPending}
      candidates={candidates}
      candidatesLoading={members.isPending}
      canManage
      onInvite={(personId) => invite(personId)}
      onRemove={remove}
      shareUrl={note.uuid && note.uuid !== "-1" ? noteShareLink(companyUuid, note.uuid, tab === "active" ? null : tab) : undefined}
      canCopyLink={!!note.uuid && note.uuid !== "-1"}
    />
  );
}
