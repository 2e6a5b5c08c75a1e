/** A board's address: the kanban view, on its own or under an opened task. */
export const KANBAN_ADDRESS = /\/e\/[^/]+\/(t\/[^/]+\/)?k$|\/t\/[^/]+\/k$/;
