/**
 * The box an icon of the given size class takes, without its shapes: for an icon not shown yet (a
 * placeholder drawn transparent until pointed at), so the controls around it lay out as with the icon.
 */
export function IconSpace({ className }: { className: string }) {
  return <svg aria-hidden="true" className={className} />;
}
