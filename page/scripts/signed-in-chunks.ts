// Which modules go into the signed-in application's one chunk. The frame
// loads the application with one dynamic import, and the bundler merges
// shared modules only into the document's entry: left alone, the
// application's start fetches some seventy small chunks, each shared with a
// different set of the pages loaded after it, and the worker precaches each
// one. The plan is read from a first build's chunks, where the bundler has
// already dropped what no one uses: a module goes into the application's
// chunk when the application's start loads it and nothing the frame can load
// without the application does (the account pages, the language menu, the
// local data), so the frame never loads the application by accident.

export interface BuiltChunk {
  fileName: string;
  isEntry: boolean;
  isDynamicEntry: boolean;
  facadeModuleId: string | null;
  moduleIds: readonly string[];
  imports: readonly string[];
  dynamicImports: readonly string[];
}

/** The modules of the chunks that `app`'s start loads and the frame's own lazily loaded parts never do. */
export function signedInModules(chunks: readonly BuiltChunk[], app: string): Set<string> {
  const byName = new Map(chunks.map((chunk) => [chunk.fileName, chunk]));
  const start = chunks.find((chunk) => chunk.facadeModuleId === app && chunk.isDynamicEntry);
  if (!start) throw new Error(`no chunk loads ${app} on demand`);

  const closure = (roots: readonly string[], next: (chunk: BuiltChunk) => readonly string[], skip: (name: string) => boolean = () => false) => {
    const found = new Set<string>();
    const pending = [...roots];
    for (let name = pending.pop(); name !== undefined; name = pending.pop()) {
      const chunk = byName.get(name);
      if (!chunk || found.has(name) || skip(name)) continue;
      found.add(name);
      pending.push(...next(chunk));
    }
    return found;
  };

  const application = closure([start.fileName], (chunk) => chunk.imports);
  // What the document can load without the application: its chunks, and what
  // they load on demand, except on-demand loads of modules the application
  // brings anyway, which come with it.
  const frame = closure(
    chunks.filter((chunk) => chunk.isEntry && !chunk.isDynamicEntry).map((chunk) => chunk.fileName),
    (chunk) => [...chunk.imports, ...chunk.dynamicImports.filter((name) => !application.has(name))],
  );
  return new Set([...application].filter((name) => !frame.has(name)).flatMap((name) => byName.get(name)?.moduleIds ?? []));
}
