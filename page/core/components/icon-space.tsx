/**
 * The box an icon of the given size class takes, without its shapes: for an icon not shown yet (a
 * placeholder drawn transparent until pointed at), so the controls around it lay out as with the icon.
 * A plain element, not a component: hundreds of tiles draw it as they mount.
 */
export function iconSpace(className: string) {
  return <svg aria-hidden="true" className={className} />;
}
