"""Writing generated files into the build's resource folder, shared by the generators."""
import os


def write_if_changed(path, data):
    """Writes `data` (bytes) to `path` atomically, leaving the file untouched when it already
    holds the same bytes, so unchanged outputs keep their times and nothing rebuilds."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
